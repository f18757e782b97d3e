#pragma once

#include "runtime/values/Value.h"

#include <memory>
#include <string>

namespace brimble {

// One A/B test: a name and free-form data.
class ABTest {
public:
    ABTest(std::string name, rt::Value data)
        : _name(std::move(name))
        , _data(std::move(data))
    {
    }

    // Null without an object or its "name"; a missing "data" gives null data.
    static std::shared_ptr<ABTest> createFromObject(const rt::Value& obj)
    {
        if (!obj.isObject() || !obj.hasOwn("name"))
            return nullptr;
        return std::make_shared<ABTest>(
            obj.get("name").toString(), obj.hasOwn("data") ? obj.get("data") : rt::Value::null());
    }

    const std::string& name() const { return _name; }
    const rt::Value& data() const { return _data; }

private:
    std::string _name;
    rt::Value _data;
};

} // namespace brimble
