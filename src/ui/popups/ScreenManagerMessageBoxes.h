#pragma once

// The screen manager's own message boxes: the box with one button or two, fitted to its message,
// or the phone's alert where asked and offered; the press that plays the click, runs the exit and
// takes the box away before its callback; and the futures of the boxes not answered yet.

#include "core/seams/IScreenManager.h"
#include "ui/popups/ScreenManagerPendingBoxes.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace rt {
class MovieClip;
class Sprite;
} // namespace rt

namespace brimble {

// Held by a shared pointer that only the manager keeps: a pressed box's exit holds it weakly and
// leaves the popups alone once the manager, and so this, is gone.
class ScreenManagerMessageBoxes final : public std::enable_shared_from_this<ScreenManagerMessageBoxes> {
public:
    using Callback = IScreenManager::Callback;
    using FuturePtr = IScreenManager::FuturePtr;
    using TextProcessFunction = IScreenManager::TextProcessFunction;

    // What a box asks of the popup layer it stands on.
    struct PopUps {
        std::function<void(const std::shared_ptr<rt::Sprite>&)> show;
        std::function<std::shared_ptr<rt::Sprite>()> current;
        std::function<void()> remove;
    };

    explicit ScreenManagerMessageBoxes(PopUps popUps);
    ScreenManagerMessageBoxes(const ScreenManagerMessageBoxes&) = delete;
    ScreenManagerMessageBoxes& operator=(const ScreenManagerMessageBoxes&) = delete;

    void showOneButton(const std::string& title, const std::string& text, Callback buttonCallback,
        const std::string& buttonText, bool error, bool useNative);
    FuturePtr showOneButtonWithFuture(
        const std::string& title, const std::string& text, const std::string& buttonText, bool error, bool useNative);
    void showTwoButton(const std::string& title, const std::string& text, Callback buttonYesCallback,
        Callback buttonNoCallback, const std::optional<std::string>& buttonYesText,
        const std::optional<std::string>& buttonNoText, bool useNative, TextProcessFunction textProcessFunction);
    FuturePtr showTwoButtonWithFuture(const std::string& title, const std::string& text,
        const std::optional<std::string>& buttonYesText, const std::optional<std::string>& buttonNoText, bool useNative,
        TextProcessFunction textProcessFunction);
    void showError(const std::string& title, const std::string& msg, Callback callback, bool useNative);
    FuturePtr showErrorWithFuture(const std::string& title, const std::string& msg, bool useNative);
    // The handler a box's button runs once pressed: the click sound, the exit animation, and at its
    // end the box goes before the callback runs.
    std::function<void()> buttonCallback(const std::shared_ptr<rt::MovieClip>& popupContainer, Callback callback);
    // A popup was taken away: a box of this among them, unanswered, fails its future.
    void removed(const std::shared_ptr<rt::Sprite>& popup) { _pending.removed(popup); }

private:
    // The box on top is answered through the future once one of its buttons is pressed.
    FuturePtr pending(const std::shared_ptr<TriggerFuture<rt::Value>>& future, bool useNative);

    PopUps _popUps;
    ScreenManagerPendingBoxes _pending;
};

} // namespace brimble
