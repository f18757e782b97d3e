#pragma once

#include "ui/NativeText.h"

namespace brimble {

// A native text field whose owner reacts to the soft keyboard: the keyboard's events, Enter and
// changes go to callbacks; focus leaves the parent symbol alone. Registered apart from NativeText.
class MovingNativeText : public NativeText {
public:
    using KeyboardCallback = std::function<void(rt::Event& event, const std::shared_ptr<MovingNativeText>& field)>;

    static std::shared_ptr<MovingNativeText> create(unsigned numberOfLines = 1);

    // A scale ratio of 0 takes UIUtils.scaleRatio.
    static std::shared_ptr<MovingNativeText> replaceInstance(const std::shared_ptr<rt::TextField>& toReplace,
        const std::string& identifier, FocusCallback onFocus = nullptr, const rt::Value& properties = rt::Value::null(),
        double scaleRatio = 0);
    static std::shared_ptr<MovingNativeText> getById(std::string_view identifier);
    static void dispose(std::string_view identifier);
    static std::vector<std::shared_ptr<NativeText>> retrieveByScreen(std::string_view screenClass = {});
    static void resetForTesting();
    using NativeText::dispose;

    void setMaxChars(int value) { NativeText::setMaxChars(value); }
    void setupEventListeners(bool focusIn = true, bool focusOut = true, bool keyUp = true) override;

    KeyboardCallback onKeyboardActivate;
    KeyboardCallback onKeyboardActivating;
    KeyboardCallback onKeyboardDeactivate;
    std::function<void(rt::KeyboardEvent& event)> onEnterPressed;
    std::function<void(rt::Event& event)> onTextChangeCallback;

protected:
    explicit MovingNativeText(unsigned numberOfLines)
        : NativeText(numberOfLines)
    {
    }
    void onFocusIn() override;
    void onFocusOut() override;

private:
    void onNewTextInput(rt::KeyboardEvent& event);
};

} // namespace brimble
