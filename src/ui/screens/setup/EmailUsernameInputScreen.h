#pragma once

#include "ui/generic/Screen.h"

#include <memory>
#include <string_view>

namespace rt {
class MovieClip;
class Shape;
} // namespace rt

namespace brimble {

class KivTextField4;
struct ScreenRegistry;

// Lets the player name an opponent by typing an e-mail address or a user name. The screen only
// collects the text; the challenge controller tells which of the two it is, asks the game server
// and goes on from the answer.
class EmailUsernameInputScreen : public Screen {
public:
    static constexpr std::string_view QUALIFIED_NAME = "ui.screens.home::EmailUsernameInputScreen";

    static std::shared_ptr<EmailUsernameInputScreen> create();
    static void registerScreen(ScreenRegistry& registry);
    const rt::ClassInfo& classInfo() const override;

    void onGoButtonClick();
    void onBackButtonClick();

    const std::shared_ptr<rt::MovieClip>& blueHeader() const { return _blueHeader; }
    const std::shared_ptr<rt::MovieClip>& userInput() const { return _userInput; }
    std::shared_ptr<KivTextField4> inputTextField() const;
    std::shared_ptr<rt::MovieClip> goButton() const;

protected:
    void onArrive() override;

private:
    EmailUsernameInputScreen() = default;

    std::shared_ptr<rt::Shape> _background;
    std::shared_ptr<rt::MovieClip> _blueHeader;
    std::shared_ptr<rt::MovieClip> _userInput;
    bool _built {false};
};

} // namespace brimble
