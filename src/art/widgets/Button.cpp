#include "Button.h"

#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/testing/ResetList.h"

#include <algorithm>
#include <vector>

namespace brimble {

namespace {

// Entries are held by identity: the registry never keeps a button alive.
struct Registry {
    std::vector<std::weak_ptr<Button>> activeButtons;
    bool initStage {false};
    // The stage the release listener sits on; a test that tears its stage down gets a new listener
    // on the next one.
    std::weak_ptr<rt::Stage> stage;
};

Registry& registry()
{
    // Never destroyed: a button that outlives the statics at exit still finds it.
    static Registry* r = new Registry;
    static const rt::testing::ResetOnce resetRegistration {"brimble::Button", &Button::resetForTesting};
    return *r;
}

bool same(const std::weak_ptr<Button>& entry, const Button* button)
{
    auto locked = entry.lock();
    return locked.get() == button;
}

} // namespace

RT_DISPLAY_CLASS_INFO(Button, "brimble::Button")

Button::Button()
{
    // Listeners on the button itself live exactly as long as the button.
    addEventListener(rt::MouseEvent::MOUSE_OUT, [this] { onMouseUpOrOut(nullptr); });
    addEventListener(rt::MouseEvent::MOUSE_UP, [this] { onMouseUpOrOut(nullptr); });
    addEventListener(rt::MouseEvent::MOUSE_DOWN, [this](rt::Event& e) { onMouseDown(e); });
    addEventListener(rt::Event::ADDED_TO_STAGE, [this](rt::Event& e) { registerButton(e); });
    addEventListener(rt::Event::REMOVED_FROM_STAGE, [this](rt::Event& e) { unregisterButton(e); });
    stop();
    bindChild("coin", coin);
    bindChild("labelNew", labelNew);
    bindChild("normalPrice", normalPrice);
    bindChild("oneTimeOffer", oneTimeOffer);
    bindChild("redLine", redLine);
    bindChild("text", text);
    bindChild("textfield", textfield);
}

Button::~Button()
{
    // This button's own entry has expired by now; drop it with any other.
    std::erase_if(registry().activeButtons, [](const std::weak_ptr<Button>& e) { return e.expired(); });
}

void Button::setDisabled(bool value)
{
    _disabled = value;
    setMouseEnabled(!value);
    gotoAndStop(value ? disabledLabel() : std::string("normal"));
}

std::string Button::disabledLabel() const
{
    for (auto& label : currentLabels()) {
        if (label.name == "disabled")
            return "disabled";
    }
    return "normal";
}

void Button::onMouseDown(rt::Event&)
{
    if (!_disabled)
        gotoAndStop("clicked");
}

void Button::onMouseUpOrOut(rt::Event*)
{
    if (!_disabled)
        gotoAndStop("normal");
}

void Button::registerButton(rt::Event&)
{
    auto& r = registry();
    bool listed = std::any_of(r.activeButtons.begin(), r.activeButtons.end(),
        [this](const std::weak_ptr<Button>& e) { return same(e, this); });
    if (!listed)
        r.activeButtons.push_back(std::dynamic_pointer_cast<Button>(shared_from_this()));
    auto onStage = stage();
    if (onStage && (!r.initStage || r.stage.expired())) {
        r.initStage = true;
        r.stage = onStage;
        onStage->addEventListener(rt::MouseEvent::MOUSE_UP, [](rt::Event& e) { onGlobalMouseUp(e); });
    }
}

void Button::unregisterButton(rt::Event&)
{
    auto& list = registry().activeButtons;
    auto it = std::find_if(list.begin(), list.end(), [this](const std::weak_ptr<Button>& e) { return same(e, this); });
    if (it != list.end())
        list.erase(it);
}

void Button::onGlobalMouseUp(rt::Event&)
{
    auto& list = registry().activeButtons;
    // The length is read again before each step: a button may leave the stage during the pass.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (auto button = list[i].lock())
            button->onMouseUpOrOut(nullptr);
    }
}

std::size_t Button::activeButtonCount()
{
    auto& list = registry().activeButtons;
    return static_cast<std::size_t>(
        std::count_if(list.begin(), list.end(), [](const std::weak_ptr<Button>& e) { return !e.expired(); }));
}

void Button::resetForTesting()
{
    registry() = Registry {};
}

} // namespace brimble
