#pragma once

#include "art/Symbol.h"

#include <functional>
#include <memory>
#include <string>

namespace rt {
class TextEvent;
class TextField;
} // namespace rt

namespace brimble {

// What the three Kiv input boxes share: the box follows its `text` child's focus ("clicked" while
// focused, "normal" after), may clear a placeholder on the first focus, turns a typed Return into
// `onEnterPressed`, and puts the text back in its normal colour on every state change.
class KivTextBox : public SymbolClip {
public:
    static constexpr const char* NORMAL_STATE = "normal";
    static constexpr const char* CLICKED_STATE = "clicked";
    static constexpr const char* WRONG_STATE = "wrong";
    static constexpr std::uint32_t NORMAL_TEXT_COLOR = 0x4C626D;

    void setNormalTextColor();

    std::shared_ptr<rt::TextField> text;
    bool removeTextOnFocus {false};
    std::function<void()> onEnterPressed;

protected:
    KivTextBox();
    // Listens to `text` once the art has bound it (a box without it cannot be built).
    void symbolConstructed() override;
    void setCurrentState(const char* state);

private:
    void onFocusIn();
    void onFocusOut();
    void onTextInput(rt::TextEvent& event);
};

} // namespace brimble
