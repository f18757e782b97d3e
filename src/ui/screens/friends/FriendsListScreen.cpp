/*
 * Shows friends in an alphabetized scroll list with two tabs and starts a challenge when a row is
 * tapped. The constructor splits the entries into all and playing; buildOnce() makes the header,
 * the footer and the row pool, and buildLists() then fits the list between them, so it needs
 * buildOnce() first. The list calls back into setupFbElement() and setupLetterHeader() to dress
 * pooled rows, while FriendPictures ties each picture load to the row's current use. A tab switch
 * points _currentFriendsArray at the other vector and hands that to the list.
 */
#include "ui/screens/friends/FriendsListScreen.h"

#include "art/widgets/FBListItem.h"
#include "async/DynamicPool.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/seams/ScreenRegistry.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/controller/PvPController.h"
#include "logic/controller/QuizController.h"
#include "logic/controller/ShareController.h"
#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Trace.h"
#include "runtime/reflect/Reflection.h"
#include "ui/MobileUIUtils.h"
#include "ui/PictureManager.h"
#include "ui/screens/ScreenArt.h"
#include "ui/screens/friends/FriendEntry.h"
#include "ui/screens/friends/FriendPictures.h"
#include "ui/screens/friends/PickerParts.h"
#include "ui/scroll/AlphabetizedScrollList.h"
#include "ui/scroll/ScrollListEvent.h"

#include <map>

namespace brimble {

std::shared_ptr<FriendsListScreen> FriendsListScreen::create(const rt::Value& friendsArray)
{
    std::shared_ptr<FriendsListScreen> screen(new FriendsListScreen(friendsArray));
    // Called here and not in the constructor, where no shared_ptr owns the screen yet and a weak
    // reference to it could not be had.
    screen->listenToStage();
    return screen;
}

FriendsListScreen::FriendsListScreen(const rt::Value& friendsArray)
    : _allFriendsArray(PickerParts::entriesOf(friendsArray))
    , _profilePictureReference(FriendPictures::create())
{
    // The playing entries are picked once, in the order of the full list; showTab() switches
    // between the two vectors without testing the entries again.
    for (const rt::Value& entry : _allFriendsArray) {
        if (FriendEntry::isPlaying(entry))
            _playingFriendsArray.push_back(entry);
    }
}

const rt::ClassInfo& FriendsListScreen::staticClassInfo()
{
    // The qualified name is read from the registry on the first call only, so it has to be set
    // there before then.
    static const rt::ClassInfo& info = declareClass(ScreenRegistry::instance().FriendsListScreen.qualifiedName);
    return info;
}

const rt::ClassInfo& FriendsListScreen::classInfo() const
{
    return staticClassInfo();
}

void FriendsListScreen::buildOnce()
{
    const double s = PickerParts::scale();
    _header = std::dynamic_pointer_cast<rt::MovieClip>(PickerParts::symbol("FBHeader"));
    _footer = std::dynamic_pointer_cast<rt::MovieClip>(PickerParts::symbol("FBFooter"));
    PickerParts::setScale(_header, s);
    PickerParts::setScale(_footer, s);
    TranslationManager::setText(requirePart<rt::TextField>(_header, "headerText"), "FB_FRIENDS_HEADER");
    TranslationManager::setText(requirePart<rt::TextField>(_footer, "allButton.textfield"), "ALL_FRIENDS_BTN");
    TranslationManager::setText(requirePart<rt::TextField>(_footer, "inviteButton.textfield"), "PLAYING_FRIENDS_BTN");
    TranslationManager::setText(requirePart<rt::TextField>(_footer, "shareButton.textfield"), "SHARE_BTN");
    addChild(_header);
    _currentMode = ALL_FRIENDS;
    std::weak_ptr<FriendPictures> pictures = _profilePictureReference;
    _elementPool = PickerParts::pool("FBListItem", [pictures](Obj& row) {
        // A row only measured never asked for a picture: nothing to drop.
        Obj holder = requirePart(row, "friendsPicture.picture");
        // Releasing an unknown holder would add it to the map at number 1. The weak capture keeps
        // the pool from holding the pictures alive.
        if (auto p = pictures.lock(); p && p->knows(holder))
            p->release(holder);
    });
    addChild(_footer);
    // The height is read after the scaling above, so that the scaled footer ends at the bottom of
    // the stage.
    _footer->setY(UIUtils::stageHeight - _footer->height());
    auto back = requirePart(_header, "backButton");
    back->addEventListener(rt::MouseEvent::CLICK, this, &FriendsListScreen::goBack);
    auto all = requirePart(_footer, "allButton");
    all->addEventListener(rt::MouseEvent::CLICK, this, &FriendsListScreen::allClicked);
    auto playing = requirePart(_footer, "inviteButton");
    playing->addEventListener(rt::MouseEvent::CLICK, this, &FriendsListScreen::playingClicked);
    auto share = requirePart(_footer, "shareButton");
    share->addEventListener(rt::MouseEvent::CLICK, this, &FriendsListScreen::shareToFacebookWall);
    PickerParts::gotoFrame(requirePart(_footer, "allButton"), 2);
}

void FriendsListScreen::buildLists()
{
    const double s = PickerParts::scale();
    // The viewport is in the list's own units, before the list is scaled by s below. With a stage
    // height of 1000, a header of 100, a footer of 150 and s = 2 it is 375 high, which the scaling
    // turns into the 750 left between the bars.
    rt::Rectangle viewport(
        0, 0, UIUtils::DEFAULT_WIDTH, (UIUtils::stageHeight - _header->height() - _footer->height()) / s);
    // The screen owns the list, so a strong capture in the list's callbacks would be a cycle that
    // keeps both alive.
    std::weak_ptr<FriendsListScreen> weak = weakSelf(this);
    // The list starts from the selected tab's vector, which disposeLists() leaves alone, so a
    // rebuild keeps the tab. Friend rows and letter headers share one pool: an item may come back
    // in the other role, which is why both setup methods convert its state first.
    _alphabetizedList = AlphabetizedScrollList::create(
        *_currentFriendsArray, viewport, [](const rt::Value& entry) { return FriendEntry::fullName(entry); },
        _elementPool,
        [weak](const Obj& row, const rt::Value& entry, bool doLoad) {
            if (auto self = weak.lock())
                self->setupFbElement(row, entry, doLoad);
        },
        _elementPool,
        [weak](const Obj& row, const std::string& letter) {
            if (auto self = weak.lock())
                self->setupLetterHeader(row, letter);
        });
    // A friend row is measured in the friend state and a header in the letter state, whatever the
    // entry: one of each is built per rebuild. Anything else is measured as the pool hands it out.
    _alphabetizedList->setRowShape(
        [](bool anchor, const rt::Value& data) { return anchor || FriendEntry::isFriend(data) ? 0 : -1; });
    _alphabetizedList->setGroupBy(PickerParts::letterGroups());
    // Rows of one state share their art, so their bounds are measured once per state.
    auto measured = std::make_shared<std::map<double, rt::Rectangle>>();
    // The cache is shared by pointer, so copies of this callback use the same one, and it starts
    // empty with each new list. The first row of a given currentHeight is measured, its height is
    // replaced by currentHeight, and later rows of that height get the stored rectangle.
    _alphabetizedList->setGetListItemBounds([measured](const Obj& row) {
        auto item = std::dynamic_pointer_cast<FBListItem>(row);
        if (!item)
            return row ? row->getBounds(row.get()) : rt::Rectangle();
        auto [at, added] = measured->try_emplace(item->currentHeight);
        if (added) {
            at->second = item->getBounds(item.get());
            at->second.height = item->currentHeight;
        }
        return at->second;
    });
    _alphabetizedList->setY(_header->height());
    PickerParts::setScale(_alphabetizedList, s);
    _alphabetizedList->addEventListener(ScrollListEvent::CLICK, this, &FriendsListScreen::onScrollListClick);
    // Index 0 is the backmost child, so the header and footer are drawn over rows that reach past
    // the viewport.
    addChildAt(_alphabetizedList, 0);
}

void FriendsListScreen::loadPicture(
    const std::shared_ptr<FBListItem>& element, const rt::Value& friendEntry, bool doLoad)
{
    Obj holder = requirePart(element->friendsPicture, "picture");
    // Called for its side effect: the holder gets an entry even when no load follows, so the
    // pool's handler knows it and empties it when the row goes back.
    _profilePictureReference->reference(holder);
    if (doLoad) {
        std::optional<std::string> id;
        if (rt::Value value = friendEntry.get("id"); !value.isNullish())
            id = value.toString();
        // The holder goes along with its bound completion, so a picture arriving after the row was
        // recycled is ignored. An entry without an id makes no request.
        if (id)
            PictureManager::loadOtherUserPicture(*id, {}, _profilePictureReference->completion(holder), holder, false);
    }
    PickerParts::gotoLabel(element->friendsPicture, FriendEntry::isVip(friendEntry) ? "vip" : "white");
}

void FriendsListScreen::setupFbElement(const Obj& element, const rt::Value& friendEntry, bool doLoad)
{
    auto row = std::dynamic_pointer_cast<FBListItem>(element);
    if (!row || !FriendEntry::isFriend(friendEntry)) {
        rt::trace("error");
        return;
    }
    // The state is set even when only measuring, because the bounds callback reads currentHeight
    // from it.
    row->convertToFriendState();
    // Measuring reads the state's height only; the row is filled when it is shown.
    if (!doLoad)
        return;
    FontManager::setFormatedText(row->friendsName, FriendEntry::fullName(friendEntry));
    loadPicture(row, friendEntry, doLoad);
    int frame = 1;
    const char* label = "CHALLENGE_NOW";
    bool takesTaps = true;
    // A friend with no running challenge keeps frame 1 and can be challenged. In a running one,
    // frame 2 is for a friend whose row just waits and takes no taps, and frame 3 for one where
    // the player can move.
    if (FriendEntry::isPlayingAgainstUser(friendEntry)) {
        if (FriendEntry::isUserWaitingForHisTurn(friendEntry)) {
            frame = 2;
            label = "WAITING_LABEL";
            takesTaps = false;
        } else {
            frame = 3;
            label = "TAKE_YOUR_TURN";
        }
    }
    row->gotoAndStop(frame);
    TranslationManager::setText(row->text, label);
    // Set in both directions, since a pooled row may still have its taps switched off from an
    // earlier entry.
    row->setMouseEnabled(takesTaps);
    row->setCacheAsBitmap(true);
}

void FriendsListScreen::setupLetterHeader(const Obj& element, const std::string& letter)
{
    auto row = std::dynamic_pointer_cast<FBListItem>(element);
    if (!row)
        return;
    row->convertToLetterState();
    row->letter->setText(letter);
    row->setCacheAsBitmap(true);
}

void FriendsListScreen::showTab(int mode)
{
    ScreenArt::playClick();
    _currentMode = mode;
    PickerParts::gotoFrame(requirePart(_footer, "allButton"), mode == ALL_FRIENDS ? 2 : 1);
    PickerParts::gotoFrame(requirePart(_footer, "inviteButton"), mode == ALL_FRIENDS ? 1 : 2);
    // Points at one of the screen's own vectors, so it is never null and stays valid as long as
    // the screen does.
    _currentFriendsArray = mode == ALL_FRIENDS ? &_allFriendsArray : &_playingFriendsArray;
    // Without a list, before buildLists() or after disposeLists(), only the choice is stored; the
    // next build picks it up.
    if (_alphabetizedList)
        _alphabetizedList->setDataProvider(*_currentFriendsArray);
}

// Both tabs test all friends, not the playing ones: with friends but none playing, "playing"
// still switches to an empty list.
void FriendsListScreen::allClicked(rt::Event& event)
{
    if (!_allFriendsArray.empty())
        showTab(ALL_FRIENDS);
    // The click is stopped even when there are no friends and the tab stays as it is.
    event.stopPropagation();
}

void FriendsListScreen::playingClicked(rt::Event& event)
{
    if (!_allFriendsArray.empty())
        showTab(PLAYING_FRIENDS);
    event.stopPropagation();
}

void FriendsListScreen::onScrollListClick(ScrollListEvent& event)
{
    // Clicks on anything but an "element" item, such as one without object data, end here.
    if (!event.data.isObject() || event.data.get("type").toString() != "element")
        return;
    elementClickedAction(event.data.get("data"), std::dynamic_pointer_cast<FBListItem>(event.listElement));
}

void FriendsListScreen::elementClickedAction(const rt::Value& friendEntry, const std::shared_ptr<FBListItem>& fbElement)
{
    // The entry itself is tested again, whatever the row's mouse flag says. A missing row is
    // traced as position -1.
    if (!FriendEntry::isFriend(friendEntry) || FriendEntry::isUserWaitingForHisTurn(friendEntry)) {
        rt::trace("error when getting friend friend is in an unclickable state " + friendEntry.toString() + " "
            + std::to_string(fbElement ? fbElement->position : -1) + " "
            + std::to_string(_currentFriendsArray->size()));
        return;
    }
    PvPController* pvp = PvPController::instance();
    // A refusal ends the tap before the click sound; with no PvP controller the check is skipped
    // and the challenge goes ahead.
    if (pvp && !pvp->checkCanStartNewChallenge(true))
        return;
    ScreenArt::playClick();
    if (QuizController* quiz = QuizController::instance())
        quiz->playChallengeWithFacebookId(FriendEntry::id(friendEntry), FriendEntry::playingName(friendEntry));
}

void FriendsListScreen::shareToFacebookWall()
{
    ScreenArt::playClick();
    if (ShareController* share = ShareController::instance())
        share->shareToWall();
}

void FriendsListScreen::goBack()
{
    ScreenArt::playClick();
    if (IGame* game = IGame::instance(); game && game->screenManager())
        game->screenManager()->showPreviousScreen();
}

void FriendsListScreen::disposeLists()
{
    if (!_alphabetizedList)
        return;
    // The listener goes while the list still exists, and the reset comes last so that showTab()
    // and a second call here find no list. The pool, header and footer stay for the next
    // buildLists().
    _alphabetizedList->removeEventListener(ScrollListEvent::CLICK, this, &FriendsListScreen::onScrollListClick);
    _alphabetizedList->dispose();
    UIUtils::removeFromParent(_alphabetizedList);
    _alphabetizedList.reset();
}

} // namespace brimble
