/*
 * Turns the friends list into a picker of one friend. The base class builds the footer and the
 * rows; the overrides take out the share button, draw each row in the plain friend state and pass
 * the tapped friend to the selection callback. A pick does not itself close the screen: goBack
 * shows the previous screen and then runs the close callback. Both callbacks are optional and are
 * plugged in after create.
 */
#include "ui/screens/friends/SocialFeaturesFriendSelectorScreen.h"

#include "art/widgets/FBListItem.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/seams/ScreenRegistry.h"
#include "core/translations/FontManager.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Trace.h"
#include "runtime/reflect/Reflection.h"
#include "ui/screens/ScreenArt.h"
#include "ui/screens/friends/FriendEntry.h"
#include "ui/screens/friends/PickerParts.h"

namespace brimble {

std::shared_ptr<SocialFeaturesFriendSelectorScreen> SocialFeaturesFriendSelectorScreen::create(
    const rt::Value& friendsArray)
{
    std::shared_ptr<SocialFeaturesFriendSelectorScreen> screen(new SocialFeaturesFriendSelectorScreen(friendsArray));
    screen->listenToStage();
    return screen;
}

const rt::ClassInfo& SocialFeaturesFriendSelectorScreen::staticClassInfo()
{
    // The static reference makes the declaration run once, on the first call, with the friends
    // list's class as parent.
    static const rt::ClassInfo& info
        = declareClass(ScreenRegistry::instance().SocialFeaturesFriendSelectorScreen.qualifiedName,
            &FriendsListScreen::staticClassInfo());
    return info;
}

const rt::ClassInfo& SocialFeaturesFriendSelectorScreen::classInfo() const
{
    return staticClassInfo();
}

void SocialFeaturesFriendSelectorScreen::buildOnce()
{
    // The base call comes first because it makes the footer whose parts are changed below.
    FriendsListScreen::buildOnce();
    auto share = requirePart(_footer, "shareButton");
    share->removeEventListener(
        rt::MouseEvent::CLICK, static_cast<FriendsListScreen*>(this), &FriendsListScreen::shareToFacebookWall);
    UIUtils::removeFromParent(share);
    for (const char* name : {"allButton", "inviteButton"}) {
        auto button = requirePart(_footer, name);
        // Shifts the two remaining buttons right by 80 units of the unscaled layout: at a scale
        // ratio of 2 that is 160.
        button->setX(button->x() + 80 * UIUtils::scaleRatio);
    }
}

void SocialFeaturesFriendSelectorScreen::setupFbElement(const Obj& element, const rt::Value& friendEntry, bool doLoad)
{
    auto row = std::dynamic_pointer_cast<FBListItem>(element);
    if (!row || !FriendEntry::isFriend(friendEntry)) {
        rt::trace("error");
        return;
    }
    row->convertToFriendState();
    // Without doLoad a row only takes the friend state; its name and picture wait for a call with
    // doLoad set.
    if (!doLoad)
        return;
    row->gotoAndStop(1);
    row->setMouseEnabled(true);
    row->friendsName->setY(32);
    row->text->setVisible(false);
    FontManager::setFormatedText(row->friendsName, FriendEntry::fullName(friendEntry));
    loadPicture(row, friendEntry, doLoad);
}

void SocialFeaturesFriendSelectorScreen::elementClickedAction(
    const rt::Value& friendEntry, const std::shared_ptr<FBListItem>& fbElement)
{
    rt::trace(std::string(TAG) + "entering elementClickedAction");
    if (FriendEntry::isFriend(friendEntry)) {
        ScreenArt::playClick();
        if (_selectionCallback)
            _selectionCallback(friendEntry);
        else
            rt::trace(std::string(TAG) + "[Error] Callback is null, nothign to do!.");
    } else {
        rt::trace(std::string(TAG) + "[Error] Error when getting Friend." + "Friend is in an unclickable state : "
            + friendEntry.toString() + " " + std::to_string(fbElement ? fbElement->position : -1) + " "
            + std::to_string(_currentFriendsArray->size()));
    }
    rt::trace(std::string(TAG) + "exiting elementClickedAction");
}

void SocialFeaturesFriendSelectorScreen::goBack()
{
    ScreenArt::playClick();
    // Leaving may drop the last hold on this screen.
    auto close = _closeCallback;
    if (IGame* game = IGame::instance(); game && game->screenManager())
        game->screenManager()->showPreviousScreen();
    // Called through the local copy, as the member may have gone with the screen by now.
    if (close)
        close();
}

} // namespace brimble
