#pragma once

#include "art/Symbol.h"

#include <memory>
#include <string>

namespace rt {
class Event;
class TextField;
} // namespace rt

namespace brimble {

// The base of the designers' push-button symbols: "clicked" while the finger is down, "normal" at
// rest, "disabled" (or "normal" where the art has no such label) while disabled. Every button on
// the stage is listed in one registry; the one stage mouse-up listener, installed by the first
// button that reaches a stage, returns every listed button to its resting look, also when the
// finger is released outside the button it pressed.
class Button : public SymbolClip {
public:
    static std::shared_ptr<Button> create() { return std::shared_ptr<Button>(new Button()); }
    ~Button() override;
    const rt::ClassInfo& classInfo() const override;

    bool disabled() const { return _disabled; }
    void setDisabled(bool value);

    // The buttons listed as on the stage, in arrival order (tests).
    static std::size_t activeButtonCount();
    // Forgets every listed button and the stage listener (tests start from a fresh process state).
    static void resetForTesting();

    std::shared_ptr<rt::MovieClip> coin;
    std::shared_ptr<rt::MovieClip> labelNew;
    std::shared_ptr<rt::TextField> normalPrice;
    std::shared_ptr<rt::TextField> oneTimeOffer;
    std::shared_ptr<rt::MovieClip> redLine;
    std::shared_ptr<rt::TextField> text;
    std::shared_ptr<rt::TextField> textfield;

protected:
    Button();

private:
    std::string disabledLabel() const;
    void onMouseUpOrOut(rt::Event* event);
    void onMouseDown(rt::Event& event);
    void registerButton(rt::Event& event);
    void unregisterButton(rt::Event& event);
    static void onGlobalMouseUp(rt::Event& event);

    bool _disabled {false};
};

} // namespace brimble
