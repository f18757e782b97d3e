#pragma once

#include "runtime/display/Sprite.h"
#include "runtime/values/Value.h"

#include <memory>

namespace rt {
struct ClassInfo;
}

namespace brimble {

// The back history's entry for a screen it does not keep: the screen's class and the data it gave.
// It is a display container so that it can stand among the kept screens; it is never shown.
class UnstackableScreenData : public rt::Sprite {
public:
    static std::shared_ptr<UnstackableScreenData> create(const rt::ClassInfo& klass, rt::Value data)
    {
        return std::shared_ptr<UnstackableScreenData>(new UnstackableScreenData(klass, std::move(data)));
    }

    const rt::ClassInfo& getClass() const { return *_class; }
    // The data object itself, shared with the screen that gave it; undefined is kept as null.
    const rt::Value& getData() const { return _data; }

private:
    UnstackableScreenData(const rt::ClassInfo& klass, rt::Value data)
        : _data(data.isUndefined() ? rt::Value::null() : std::move(data))
        , _class(&klass)
    {
    }

    rt::Value _data;
    const rt::ClassInfo* _class;
};

} // namespace brimble
