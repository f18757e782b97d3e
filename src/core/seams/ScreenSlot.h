#pragma once

// The slots through which the screen manager builds the screens and popups: each holds a class's
// qualified name ("pkg::Class"), how one built takes the stage, the factory that builds it with the
// class's own arguments, and the calls the manager forwards to one on display. A class fills its
// slot beside itself (ScreenDeclaration.h); any slot opens through the one generic
// operation, IScreenManager::open.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace rt {
class DisplayObject;
class Sprite;
} // namespace rt

namespace brimble {

// How a screen or popup takes the stage once built.
enum class Placement : std::uint8_t {
    Screen, // the current screen; the one it replaces is cleared and destroyed
    StoredScreen, // the current screen; the one it replaces goes into the back history
    PopUp, // the current popup, over the dark overlay
    TutorialOverlay, // the current popup, with no overlay and no native texts frozen
};

// Whether the object is of the named class or derives from it; false for a class not built yet.
bool isInstanceOfClass(const rt::DisplayObject* object, std::string_view qualifiedName);

class ScreenForward;

// A slot without its argument types: what the manager, the test double and the tests see of any.
class ScreenClass {
public:
    using Ptr = std::shared_ptr<rt::Sprite>;

    virtual ~ScreenClass();
    ScreenClass(const ScreenClass&) = delete;
    ScreenClass& operator=(const ScreenClass&) = delete;

    std::string qualifiedName;
    Placement placement;

    // The class name without its package.
    std::string name() const;
    bool matches(const rt::DisplayObject* object) const { return isInstanceOfClass(object, qualifiedName); }
    bool matches(const std::shared_ptr<rt::DisplayObject>& object) const { return matches(object.get()); }
    bool isPopUp() const { return placement == Placement::PopUp || placement == Placement::TutorialOverlay; }
    // Whether the class's registration has filled it.
    virtual bool available() const = 0;
    // The forwards declared on it, in the order declared.
    const std::vector<ScreenForward*>& forwards() const { return _forwards; }

    // A test's recording fake in place of the factory, whatever the arguments.
    virtual void fillForTesting(std::function<Ptr()> make) = 0;
    // Built with empty arguments (empty texts, zeros, nulls), as a test that only looks at what
    // construction does builds one.
    virtual Ptr buildForTesting() const = 0;

protected:
    ScreenClass(std::string qualifiedName, Placement placement);

private:
    friend class ScreenForward;
    std::vector<ScreenForward*> _forwards;
};

template<typename... Args> class ScreenSlot : public ScreenClass {
public:
    using Handler = std::function<void(rt::DisplayObject&)>;

    explicit ScreenSlot(std::string qualifiedName, Placement placement = Placement::StoredScreen)
        : ScreenClass(std::move(qualifiedName), placement)
    {
    }

    std::function<Ptr(Args...)> factory;

    bool available() const override { return static_cast<bool>(factory); }
    void fillForTesting(std::function<Ptr()> make) override
    {
        factory = [make = std::move(make)](Args...) { return make(); };
    }
    Ptr buildForTesting() const override { return factory ? factory(std::decay_t<Args> {}...) : nullptr; }
};

using SimpleScreenSlot = ScreenSlot<>;

// A call the manager forwards to the screen (or, on a popup's slot, the popup) on display when it is
// of the slot's class. Declared as a member of its slot, with its name, it joins the slot's forwards.
class ScreenForward {
public:
    virtual ~ScreenForward() = default;
    ScreenForward(const ScreenForward&) = delete;
    ScreenForward& operator=(const ScreenForward&) = delete;

    std::string name;

    // Makes it run `call`, whatever its arguments (a test's recorder).
    virtual void replaceForTesting(std::function<void()> call) = 0;

protected:
    explicit ScreenForward(std::string name);
};

template<typename... A> class On final : public ScreenForward, public std::function<void(rt::DisplayObject&, A...)> {
public:
    using Function = std::function<void(rt::DisplayObject&, A...)>;

    explicit On(std::string name)
        : ScreenForward(std::move(name))
    {
    }
    using Function::operator=;

    void replaceForTesting(std::function<void()> call) override
    {
        Function::operator=([call = std::move(call)](rt::DisplayObject&, A...) { call(); });
    }
};

// The slots of a registry: every slot constructed while it is being built, in declaration order.
class ScreenSlotList {
public:
    ScreenSlotList(const ScreenSlotList&) = delete;
    ScreenSlotList& operator=(const ScreenSlotList&) = delete;

    const std::vector<ScreenClass*>& slots() const { return _slots; }

protected:
    // Collects the slots constructed on this thread from now until endCollecting().
    ScreenSlotList();
    ~ScreenSlotList();
    void endCollecting();

private:
    std::vector<ScreenClass*> _slots;
};

} // namespace brimble
