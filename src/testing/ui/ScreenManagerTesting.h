#pragma once

// What the screen manager's tests and its parts' tests stand on. For tests only.

#include "async/IDestroyable.h"
#include "core/seams/ScreenRegistry.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/reflect/Reflection.h"
#include "ui/NativeText.h"
#include "ui/generic/Screen.h"
#include "ui/screens/UnstackableScreen.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace brimble::testing {

inline const rt::ClassInfo& spriteClass()
{
    static const rt::ClassInfo& info = rt::Sprite::create()->classInfo();
    return info;
}

inline const rt::ClassInfo& classNamed(const std::string& qualifiedName, const rt::ClassInfo* base = nullptr)
{
    return rt::ClassInfo::declare(qualifiedName, false, base ? base : &spriteClass());
}

// A screen or popup of a named class: it holds the listeners it added and records its destruction.
class FakeScreen : public Screen, public IDestroyable {
public:
    static std::shared_ptr<FakeScreen> create(const rt::ClassInfo& cls)
    {
        return std::shared_ptr<FakeScreen>(new FakeScreen(cls));
    }
    const rt::ClassInfo& classInfo() const override { return *_class; }
    void destroy() override
    {
        ++destroyed;
        if (onDestroy)
            onDestroy();
    }
    // Gives the screen a recorded listener, as a screen does when it is built.
    void listen()
    {
        _subscriptions.listen(rt::Sprite::create(), "x", [](rt::Event&) {});
    }
    std::size_t recordedListenerCount() const { return _subscriptions.size(); }

    int destroyed {0};
    std::function<void()> onDestroy;

protected:
    explicit FakeScreen(const rt::ClassInfo& cls)
        : _class(&cls)
    {
    }

private:
    const rt::ClassInfo* _class;
};

// The profile screen, which the history keeps as its class and data.
class FakeProfile : public FakeScreen, public UnstackableScreen {
public:
    static const rt::ClassInfo& profileClass();
    static std::shared_ptr<FakeProfile> create() { return std::shared_ptr<FakeProfile>(new FakeProfile()); }
    rt::Value getData() override { return data; }
    const rt::ClassInfo& getClass() override { return profileClass(); }
    void renderWithData(const rt::Value& d) override { rendered = d; }
    rt::Value data {rt::Value::newObject()};
    rt::Value rendered;

private:
    FakeProfile()
        : FakeScreen(profileClass())
    {
    }
};

inline const rt::ClassInfo& FakeProfile::profileClass()
{
    static rt::ClassInfo info = [] {
        rt::ClassInfo c;
        c.qualifiedName = ScreenRegistry::instance().ProfileScreen.qualifiedName;
        c.base = &spriteClass();
        c.factory = [](const std::vector<rt::Value>&) { return FakeProfile::create(); };
        c.seal();
        return c;
    }();
    static bool registered = (rt::ClassInfo::registerClass(info), true);
    (void)registered;
    return info;
}

// A native text field in place of a placeholder on the stage.
template<typename Field> std::shared_ptr<NativeText> nativeField(rt::Stage& stage, const std::string& identifier)
{
    auto holder = rt::Sprite::create();
    stage.addChild(holder);
    auto placeholder = rt::TextField::create();
    holder->addChild(placeholder);
    return Field::replaceInstance(placeholder, identifier);
}

} // namespace brimble::testing
