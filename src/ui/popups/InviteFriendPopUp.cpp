/*
 * Offers a column of share buttons and hands the chosen one to the share controller or to the
 * device. build() wires and labels the buttons, then setupButtons() decides which are visible and
 * stackOptions() lays those out and resizes the sheet around them. Each handler does its sharing
 * first and then goes through closeOptions(), as does the close button. The sheet is added to the
 * display list last, once its layout is final.
 */
#include "ui/popups/InviteFriendPopUp.h"

#include "core/seams/IGame.h"
#include "core/seams/ScreenDeclaration.h"
#include "logic/controller/ShareController.h"
#include "platform/native/AirCapabilities.h"
#include "runtime/display/InteractiveObject.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/reflect/Reflection.h"

#include <cmath>

namespace brimble {

namespace {

// The event goes out with a null payload, and is dropped when there is no game instance.
void logEvent(const char* event)
{
    if (IGame* game = IGame::instance())
        game->logEvent(event, rt::Value::null());
}

} // namespace

std::shared_ptr<InviteFriendPopUp> InviteFriendPopUp::create()
{
    return std::shared_ptr<InviteFriendPopUp>(new InviteFriendPopUp());
}

const rt::ClassInfo& InviteFriendPopUp::classRecord()
{
    static const rt::ClassInfo& info = declareScreenClass("ui.popups::InviteFriendPopUp", &FeaturePopUp::classRecord());
    return info;
}

const rt::ClassInfo& InviteFriendPopUp::classInfo() const
{
    return classRecord();
}

void InviteFriendPopUp::build()
{
    _animation = createSymbol("InviteFriendOptionAnimation");
    _popup = requirePart<rt::MovieClip>(_animation, "content");
    place(*_animation);
    // Ties a named button to a member function. The handler pointer is copied into the click
    // closure, because the closure outlives build(), and the click sound plays before the handler
    // runs.
    auto channel = [this](std::string_view name, void (InviteFriendPopUp::*handler)()) {
        onClick(requirePart(_popup, name), [this, handler] {
            playClickSound();
            (this->*handler)();
        });
    };
    channel("facebookButton", &InviteFriendPopUp::onFacebook);
    channel("tweetButton", &InviteFriendPopUp::onTweet);
    channel("emailButton", &InviteFriendPopUp::onEmail);
    channel("textButton", &InviteFriendPopUp::onText);
    setText(requirePart<rt::TextField>(_popup, "header.textfield"), "CHOSE_AN_OPTION_TITLE");
    setText(requirePart<rt::TextField>(_popup, "tweetButton.textfield"), "TWEET_NOW_BTN");
    setText(requirePart<rt::TextField>(_popup, "emailButton.textfield"), "EMAIL_BTN");
    setText(requirePart<rt::TextField>(_popup, "textButton.textfield"), "TXT_MSG_BTN");
    // Must come after place(), since stackOptions() moves the sheet relative to the position it
    // already has.
    setupButtons();
    onClick(requirePart(_popup, "header.closeButton"), [this] { closeOptions(); });
    addChild(_animation);
}

void InviteFriendPopUp::setupButtons()
{
    std::vector<std::shared_ptr<rt::DisplayObject>> shown;
    // Hides or shows a button and collects only the available ones, in call order. That order is
    // the order on screen, and a hidden button leaves no gap in the stack.
    auto offer = [&](std::string_view name, bool available) {
        auto button = requirePart(_popup, name);
        button->setVisible(available);
        if (available)
            shown.push_back(button);
    };
    IGame* game = IGame::instance();
    AirCapabilities& device = AirCapabilities::instance();
    // Needs both a game instance and a known Facebook id. The null test comes first so that the id
    // is not asked of a missing game.
    offer("facebookButton", game && game->getUserFacebookId().has_value());
    // The symbol contains this button too, so it has to be hidden explicitly, and it takes no
    // slot.
    offer("natterlyButton", false);
    offer("tweetButton", device.hasTwitterEnabled());
    offer("emailButton", true);
    offer("textButton", device.hasSmsEnabled());
    stackOptions(*_animation, _popup, shown);
}

void InviteFriendPopUp::stackOptions(rt::MovieClip& animation, const std::shared_ptr<rt::MovieClip>& popup,
    const std::vector<std::shared_ptr<rt::DisplayObject>>& buttons)
{
    auto header = requirePart(popup, "header");
    double headerY = header ? header->y() : 0;
    // The first button sits 40 below the header, cut to a whole number: a header at 0 with height
    // 100.6 gives 140, and the next button lands at 234.
    double y = std::trunc(headerY + (header ? header->height() : 0) + 40);
    for (const auto& button : buttons) {
        button->setY(y);
        y += BUTTON_STEP;
    }
    // Moves the sheet down by its full height to find its bottom edge. The height must be read
    // before the background is resized below.
    animation.setY(animation.y() + animation.height());
    if (auto background = requirePart(popup, "background")) {
        // Here y is already one step past the last button. With the header at 0 and two buttons
        // from 140, y is 328 and the background becomes 368 high.
        background->setHeight(y - headerY + 40);
        // The background's height is in the sheet's inner units, so it is scaled before use. A
        // bottom edge at 900, a height of 300 and a scale of 1.5 put the sheet at 450.
        animation.setY(animation.y() - background->height() * animation.scaleY());
    }
}

// Without a share controller nothing is shared, but the sheet still closes; the other channels
// behave the same way.
void InviteFriendPopUp::onFacebook()
{
    if (ShareController* share = ShareController::instance())
        share->shareToWall();
    closeOptions();
}

void InviteFriendPopUp::onTweet()
{
    if (ShareController* share = ShareController::instance())
        AirCapabilities::instance().sendMsgWithTwitter(share->getShareInfoTwitterMessage());
    logEvent("Invite Friend Tweet");
    closeOptions();
}

void InviteFriendPopUp::onEmail()
{
    if (ShareController* share = ShareController::instance())
        share->sendShareInfoEmail("%20");
    closeOptions();
}

void InviteFriendPopUp::onText()
{
    if (ShareController* share = ShareController::instance())
        AirCapabilities::instance().sendMsgWithSms(share->getShareInfoTextMessage(), std::nullopt);
    logEvent("Invite Friend Text");
    closeOptions();
}

// The one way out for every button. No callback is passed, so nothing here waits for the closing
// to end.
void InviteFriendPopUp::closeOptions()
{
    close(_animation, nullptr, EXIT_LABEL, false);
}

} // namespace brimble
