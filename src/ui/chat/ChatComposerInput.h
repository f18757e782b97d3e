#pragma once

#include "ui/generic/Part.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rt {
class Event;
class MovieClip;
class Stage;
class TextField;
} // namespace rt

namespace brimble {

class MovingNativeText;
class PvPStatus;
class SmileyBoard;

// The composer's text entry: the native field laid over the symbol's text, the soft keyboard that
// comes with it or the smiley board in its place, and a tap outside the open composer that puts
// them away. Where the composer stands and how it opens is the comment box's; this part tells it
// when the keyboard or the board asks it to rise or fall.
class ChatComposerInput : public Part {
public:
    static constexpr std::string_view FIELD_ID = "ChatTextInput";
    static constexpr int MAX_CHARS = 100;
    static constexpr double HEIGHT_WHEN_COLLAPSED = 82;

    // A phone or tablet of the three platforms the game ships on, which have a soft keyboard.
    static bool onMobile();

    struct Hooks {
        // The keyboard is up (or its size known): the composer rises onto it and opens.
        std::function<void(const std::shared_ptr<MovingNativeText>&)> rise;
        // The input panel went: the composer falls back to its foot and closes.
        std::function<void(const std::shared_ptr<MovingNativeText>&)> fall;
        // The composer's foot stands at `y`, over the smiley board or at the bottom.
        std::function<void(double y)> standOn;
        // The composer moved over an input panel: the list above makes room.
        std::function<void()> moved;
        // The keyboard's "go" key.
        std::function<void()> enter;
        // The text changed, typed (true) or set by the game.
        std::function<void(bool typed)> textChanged;
        // The composer's current symbol, if any.
        std::function<std::shared_ptr<rt::MovieClip>()> symbol;
    };

    // `height` is the composer's space, where the smiley board stands at the bottom.
    static std::shared_ptr<ChatComposerInput> create(std::shared_ptr<PvPStatus> pvpStatus, double height, Hooks hooks);
    ~ChatComposerInput() override;

    static std::shared_ptr<MovingNativeText> nativeText();
    // The native field over `text` (the symbol's own, hidden under it), with the text kept from
    // the last stay or the placeholder; false when the field cannot be made.
    bool attach(const std::shared_ptr<rt::TextField>& text, double scale);
    void dispose();

    // The typed text, or none without a field.
    std::optional<std::string> getMessage() const;
    void resetMessage();
    void restoreMessage(const std::string& text);
    // Whether the player wrote over the placeholder.
    bool hasEditedText() const { return _hasEditedText; }
    // The placeholder goes as soon as writing starts.
    void startWriting(const std::shared_ptr<MovingNativeText>& nt);
    void freezeText();
    void displayNativeText();
    void hideNativeText();

    // The input panel (the keyboard or the board) goes and the composer falls.
    void removeInputPanel();
    void removeKeyboard();
    // The smiley toggle of the open composer: the board in the keyboard's place, or back.
    void onSmileysClicked(rt::Event& event);
    // The board goes, and the composer no longer asks for it.
    void closeSmileyBoard();
    // The open composer hears the stage's taps, to put its panel away on one outside it.
    void addFocusOut();
    void removeFocusOut();
    // The typed text changed whether there is any: the keyboard's prediction bar may have come or gone.
    void checkT9Activation(const std::shared_ptr<MovingNativeText>& nt, bool activated);

    bool isSmileyBoard() const { return _isSmileyBoard; }
    bool skipDeactivate() const { return _skipDeactivate; }
    bool listensForClicksOut() const { return _hearsClicksOut; }
    const std::shared_ptr<SmileyBoard>& smileyBoard() const { return _smileyBoard; }

private:
    ChatComposerInput(std::shared_ptr<PvPStatus> pvpStatus, double height, Hooks hooks);
    // Leaving keeps the typed text and takes the native field and the input panel away.
    void onLeave() override;
    void unFreezeText();
    void showInputPanel();
    void showKeyboard();
    void showSmileyBoard();
    void removeSmileyBoard();
    void onSmileyBoardClick();
    void onClickOut(rt::Event& event);
    // The soft keyboard's events of the native field.
    void onKeyboardActivating(const std::shared_ptr<MovingNativeText>& nt);
    void onKeyboardActivate(const std::shared_ptr<MovingNativeText>& nt);
    void onKeyboardDeactivate(const std::shared_ptr<MovingNativeText>& nt);
    void saveKeyboardRectToMemory(const std::shared_ptr<MovingNativeText>& nt);
    // Android measures the keyboard once it is up: a pending measure until the keyboard hides.
    void measureKeyboardAfter(const std::shared_ptr<MovingNativeText>& nt, double ms);

    std::shared_ptr<PvPStatus> _pvpStatus;
    double _desiredHeight {0};
    Hooks _hooks;
    bool _hasEditedText {false};
    std::string _textSaved;
    bool _isSmileyBoard {false};
    std::shared_ptr<SmileyBoard> _smileyBoard;
    bool _skipDeactivate {false};
    bool _dismissPending {false};
    std::optional<std::uint32_t> _saveKeyboardRectToMemoryTimeOut;
    // The stage's taps are heard while the composer is open, within the stay.
    bool _hearsClicksOut {false};
    std::weak_ptr<rt::Stage> _clickOutStage;
};

} // namespace brimble
