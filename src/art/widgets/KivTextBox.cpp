#include "KivTextBox.h"

#include "runtime/display/FocusEvent.h"
#include "runtime/display/TextEvent.h"
#include "runtime/display/TextField.h"

namespace brimble {

KivTextBox::KivTextBox()
{
    bindChild("text", text);
}

void KivTextBox::symbolConstructed()
{
    requireChild(text != nullptr, "text");
    // The text field may outlive the box: the listeners watch the box.
    std::weak_ptr<rt::ScriptObject> self = weak_from_this();
    text->addEventListener(rt::FocusEvent::FOCUS_IN, self, [this] { onFocusIn(); });
    text->addEventListener(rt::FocusEvent::FOCUS_OUT, self, [this] { onFocusOut(); });
    text->addEventListener(rt::TextEvent::TEXT_INPUT, self, [this](rt::TextEvent& e) { onTextInput(e); });
}

void KivTextBox::setNormalTextColor()
{
    text->setTextColor(NORMAL_TEXT_COLOR);
}

void KivTextBox::setCurrentState(const char* state)
{
    gotoAndStop(state);
    setNormalTextColor();
}

void KivTextBox::onFocusIn()
{
    if (removeTextOnFocus) {
        text->setText("");
        removeTextOnFocus = false;
    }
    setCurrentState(CLICKED_STATE);
}

void KivTextBox::onFocusOut()
{
    setCurrentState(NORMAL_STATE);
}

void KivTextBox::onTextInput(rt::TextEvent& event)
{
    // Only a Return on its own is the enter key; pasted text with line feeds passes as typed.
    if (event.text != "\n")
        return;
    if (onEnterPressed)
        onEnterPressed();
    event.preventDefault();
}

} // namespace brimble
