/*
 * Lets the player choose friends to invite, sends the requests, and reports the friends the result
 * confirms. `loadFriends` receives the friends from outside, filters them into `_shownFriends` and
 * passes them to the scroll list if there is one; otherwise `buildLists` picks them up later. Taps
 * on rows and on the strip edit `_selected`, and `refreshSelectedList` redraws the strip from it.
 * `inviteFriendsClicked` sends the ids, and `onInvited` cuts the selection down to the confirmed
 * friends before it dispatches them. `buildOnce` has to come before `buildLists`, which relies on
 * its header, footer, strip and pools.
 */
#include "ui/screens/friends/SelectMultipleFacebookFriendsScreen.h"

#include "async/DynamicPool.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/seams/ScreenRegistry.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/User.h"
#include "logic/controller/SessionController.h"
#include "logic/controller/ShareController.h"
#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/reflect/Reflection.h"
#include "ui/MobileUIUtils.h"
#include "ui/PictureManager.h"
#include "ui/screens/ScreenArt.h"
#include "ui/screens/friends/FriendEntry.h"
#include "ui/screens/friends/FriendPictures.h"
#include "ui/screens/friends/PickerParts.h"
#include "ui/screens/friends/RequestResultQuery.h"
#include "ui/scroll/AlphabetizedScrollList.h"
#include "ui/scroll/ScrollListEvent.h"

#include <algorithm>
#include <unordered_set>

namespace brimble {

namespace {

// Copies the entries into a new array at each call, so the array a listener received is not
// refilled by a later result.
rt::Value arrayOf(const std::vector<rt::Value>& entries)
{
    rt::Value array = rt::Value::newArray();
    for (const rt::Value& entry : entries)
        array.asArray()->push(entry);
    return array;
}

// Shared by the strip and the rows, which differ only in the `done` callback. The URL merely
// decides whether there is a picture to load; the load itself goes by the friend's id. Without a
// URL the holder is cleared, so a reused row does not keep an old face.
void loadFriendPicture(const rt::Value& entry, const PickerParts::Obj& holder, UIUtils::PictureCallback done)
{
    if (!FriendEntry::pictureUrl(entry)) {
        FriendPictures::clear(holder);
        return;
    }
    PictureManager::loadOtherUserPicture(FriendEntry::id(entry), {}, std::move(done), holder, false);
}

} // namespace

std::shared_ptr<SelectMultipleFacebookFriendsScreen> SelectMultipleFacebookFriendsScreen::create()
{
    std::shared_ptr<SelectMultipleFacebookFriendsScreen> screen(new SelectMultipleFacebookFriendsScreen());
    screen->listenToStage();
    return screen;
}

SelectMultipleFacebookFriendsScreen::SelectMultipleFacebookFriendsScreen()
    : _profilePictureReference(FriendPictures::create())
{
}

SelectMultipleFacebookFriendsScreen::~SelectMultipleFacebookFriendsScreen() = default;

const rt::ClassInfo& SelectMultipleFacebookFriendsScreen::classInfo() const
{
    static const rt::ClassInfo& info
        = declareClass(ScreenRegistry::instance().SelectMultipleFacebookFriendsScreen.qualifiedName);
    return info;
}

void SelectMultipleFacebookFriendsScreen::buildOnce()
{
    const double s = PickerParts::scale();
    _header = std::dynamic_pointer_cast<rt::MovieClip>(PickerParts::symbol("Interstitial::SelectFBFriendsHeader"));
    _footer = std::dynamic_pointer_cast<rt::MovieClip>(PickerParts::symbol("Interstitials::SelectFBFriendsFooter"));
    _strip = std::make_unique<SelectionStrip>(_profilePictureReference, loadFriendPicture, "TAP_FRIENDS_INVITE");
    _strip->build(s);
    PickerParts::setScale(_header, s);
    PickerParts::setScale(_footer, s);
    TranslationManager::setText(requirePart<rt::TextField>(_footer, "button.textfield"), "INVITE_TOOLTIP_TITLE");
    auto button = requirePart(_footer, "button");
    button->addEventListener(rt::MouseEvent::CLICK, this, &SelectMultipleFacebookFriendsScreen::inviteFriendsClicked);
    TranslationManager::setText(requirePart<rt::TextField>(_strip->thumbs(), "tapOnPerson"), "TAP_FRIENDS_INVITE");
    // Held weakly, so the pool's callback does not keep the pictures alive after the screen has
    // let go of them.
    std::weak_ptr<FriendPictures> pictures = _profilePictureReference;
    _contactElementPool = PickerParts::pool("natterlyFriends::NTMultiFriendBox", [pictures](Obj& row) {
        if (auto p = pictures.lock())
            p->release(requirePart(row, "friendsPicture.picture"));
    });
    _letterTabPool = PickerParts::pool("natterlyFriends::LetterTab");
    addChild(_strip->thumbs());
    addChild(_header);
    addChild(_footer);
    auto background = requirePart(_header, "background");
    _strip->thumbs()->setY(background->getBounds(this).height);
    _footer->setY(UIUtils::stageHeight - _footer->height() + 3);
    auto back = requirePart(_header, "backButton");
    back->addEventListener(rt::MouseEvent::CLICK, this, &SelectMultipleFacebookFriendsScreen::goBack);
}

void SelectMultipleFacebookFriendsScreen::buildLists()
{
    std::weak_ptr<SelectMultipleFacebookFriendsScreen> weak = weakSelf(this);
    _strip->buildList([weak](const rt::Value& entry) {
        if (auto self = weak.lock())
            self->removeElementFromThumb(entry);
    });
    const double s = PickerParts::scale();
    auto background = requirePart(_header, "background");
    const double h = background->getBounds(this).height;
    const double t = _strip->thumbs()->height();
    const double f = _footer->height();
    // The free height is divided by the scale because the list is scaled by `s` below. With a
    // stage height of 900, parts of 100, 200 and 100 and a scale of 2, the viewport is 500 / 2 + 3
    // = 253 units high.
    rt::Rectangle viewport(0, 0, UIUtils::DEFAULT_WIDTH, (UIUtils::stageHeight - (h + t + f)) / s + 3);
    _contactScrollList = AlphabetizedScrollList::create(
        _shownFriends, viewport, [](const rt::Value& entry) { return FriendEntry::firstName(entry); },
        _contactElementPool,
        [weak](const Obj& row, const rt::Value& entry, bool doLoad) {
            if (auto self = weak.lock())
                self->setupFriend(row, entry, doLoad);
        },
        _letterTabPool,
        [weak](const Obj& row, const std::string& letter) {
            if (auto self = weak.lock())
                self->setupLetterHeader(row, letter);
        });
    // The selection outlives the lists, so the newly built strip is filled from it here.
    refreshSelectedList();
    _contactScrollList->setY(_strip->thumbs()->y() + t);
    PickerParts::setScale(_contactScrollList, s);
    _contactScrollList->addEventListener(
        ScrollListEvent::CLICK, this, &SelectMultipleFacebookFriendsScreen::onScrollListClick);
    addChildAt(_contactScrollList, 0);
}

void SelectMultipleFacebookFriendsScreen::firstEntered()
{
    fetchFBFriends();
}

// Only starts the fetch and handles no answer; the rows appear when `loadFriends` is called with
// the friends.
void SelectMultipleFacebookFriendsScreen::fetchFBFriends()
{
    if (IGame* game = IGame::instance(); game && game->sessionController())
        game->sessionController()->fetchDataForSelectMultipleFacebookFriends(nullptr, nullptr);
}

// Shows the friends who are neither invited before nor playing already. With friends 1, 2 and 3, a
// flag that lists 2, and 3 playing, only 1 is left. Each call replaces the whole list, and an
// argument that is not an array empties it.
void SelectMultipleFacebookFriendsScreen::loadFriends(const rt::Value& friendsArray)
{
    IGame* game = IGame::instance();
    std::shared_ptr<User> user = game ? game->getUser() : nullptr;
    // A flag value that is not a list invites nobody; its entries are compared as text.
    // One set per call: the flag may name every friend ever invited.
    std::unordered_set<std::string> invited;
    if (user && user->hasFlag(INVITED_FLAG)) {
        rt::Value ids = user->getFlags().get(INVITED_FLAG);
        if (ids.isArray()) {
            invited.reserve(ids.asArray()->items.size());
            for (const rt::Value& id : ids.asArray()->items)
                invited.insert(id.toString());
        }
    }
    // A static empty list gives the reference below something lasting to bind to when the argument
    // is not an array.
    static const rt::Array::Items none;
    const rt::Array::Items& entries = friendsArray.isArray() ? friendsArray.asArray()->items : none;
    std::vector<rt::Value> shown;
    shown.reserve(entries.size());
    for (const rt::Value& entry : entries) {
        if (invited.count(FriendEntry::id(entry)))
            continue;
        if (FriendEntry::isPlaying(entry))
            continue;
        shown.push_back(entry);
    }
    // Stored even when there is no scroll list yet, since `buildLists` starts from this vector.
    _shownFriends = std::move(shown);
    if (_contactScrollList)
        _contactScrollList->setDataProvider(_shownFriends);
}

// Fills a row, which may have shown another friend before, so picture, name and tick are all set
// anew. The reference on the holder is taken whether or not a picture is loaded, and the pool
// releases it when the row goes back. With `doLoad` false the holder is only cleared.
void SelectMultipleFacebookFriendsScreen::setupFriend(const Obj& element, const rt::Value& friendEntry, bool doLoad)
{
    auto picture = requirePart(element, "friendsPicture");
    PickerParts::gotoLabel(picture, "white");
    Obj holder = requirePart(picture, "picture");
    _profilePictureReference->reference(holder);
    if (!doLoad)
        FriendPictures::clear(holder);
    else
        loadFriendPicture(friendEntry, holder, _profilePictureReference->completion(holder));
    FontManager::setFormatedText(requirePart<rt::TextField>(element, "friendName"), FriendEntry::fullName(friendEntry));
    PickerParts::gotoFrame(requirePart(element, "checkbox"), PickerParts::containsSame(_selected, friendEntry) ? 2 : 1);
    if (element)
        element->setCacheAsBitmap(true);
}

void SelectMultipleFacebookFriendsScreen::setupLetterHeader(const Obj& letterTab, const std::string& letter)
{
    auto text = requirePart<rt::TextField>(letterTab, "text");
    text->setText(letter);
    if (letterTab)
        letterTab->setCacheAsBitmap(true);
}

void SelectMultipleFacebookFriendsScreen::onScrollListClick(ScrollListEvent& event)
{
    // Letter rows have the type "anchor" and cannot be chosen; for the others the friend's record
    // is under "data".
    if (!event.data.isObject() || event.data.get("type").toString() == "anchor")
        return;
    elementClickedAction(event.data.get("data"), event.listElement);
}

// Ticks follow the record, not the name: two friends named alike are two rows and two choices.
void SelectMultipleFacebookFriendsScreen::elementClickedAction(const rt::Value& entry, const Obj& element)
{
    if (!entry.isObject())
        return;
    auto choice = PickerParts::toggle(_selected, entry, element, SELECT_LIMIT);
    // Other outcomes leave `_selected` as it was, so the strip needs no redraw.
    if (choice == PickerParts::Choice::Removed || choice == PickerParts::Choice::Added)
        refreshSelectedList();
}

// The strip hands over a friend but no row, so the whole list is refreshed to take the tick off.
// Friends are matched with `FriendEntry::same`.
void SelectMultipleFacebookFriendsScreen::removeElementFromThumb(const rt::Value& friendEntry)
{
    std::erase_if(_selected, [&](const rt::Value& v) { return FriendEntry::same(v, friendEntry); });
    if (_contactScrollList)
        _contactScrollList->refresh();
    refreshSelectedList();
}

void SelectMultipleFacebookFriendsScreen::refreshSelectedList()
{
    if (_strip)
        _strip->refresh(_selected);
}

void SelectMultipleFacebookFriendsScreen::inviteFriendsClicked()
{
    // The invite button is not disabled for an empty selection, so the tap is ignored here
    // instead.
    if (_selected.empty())
        return;
    rt::Value ids = rt::Value::newArray();
    for (const rt::Value& entry : _selected)
        ids.asArray()->push(FriendEntry::id(entry));
    ShareController* share = ShareController::instance();
    if (!share)
        return;
    // The result may come after the screen is gone, so the callback holds it weakly and then does
    // nothing. The ids are fixed at the tap, while `onInvited` filters the selection as it stands
    // when the result arrives.
    std::weak_ptr<SelectMultipleFacebookFriendsScreen> weak = weakSelf(this);
    share->sendRequestsToFriends(ids, [weak](const rt::Value& result) {
        if (auto self = weak.lock())
            self->onInvited(result);
    });
}

// The strip and the ticks are redrawn after every result, so that they show the selection the
// listener was told about.
void SelectMultipleFacebookFriendsScreen::onInvited(const rt::Value& data)
{
    rt::Value params = data.isReferenceType() ? data.get("params") : rt::Value();
    std::vector<rt::Value> invited;
    // Without params `invited` stays empty: the selection is cleared and the listener still gets a
    // call, with an empty array.
    if (params.isNullish() || params.toString().empty()) {
        Logger::error("invalid return from facebook invite");
    } else {
        std::vector<std::string> ids = paramStringToArray(params.toString());
        // Walks the selection rather than the ids, so the order of choice is kept and ids that
        // were not chosen are ignored. With 111, 222 and 333 chosen and "to[0]=333&to[1]=111"
        // returned, 111 and 333 remain, in that order.
        for (const rt::Value& entry : _selected) {
            if (std::find(ids.begin(), ids.end(), FriendEntry::id(entry)) != ids.end())
                invited.push_back(entry);
        }
    }
    // Replaced before the dispatch, so a listener that looks at the screen finds the same
    // selection it was handed.
    _selected = std::move(invited);
    refreshSelectedList();
    if (_contactScrollList)
        _contactScrollList->refresh();
    _onSelectionDone->dispatch(arrayOf(_selected));
}

std::vector<std::string> SelectMultipleFacebookFriendsScreen::paramStringToArray(const std::string& paramString)
{
    return RequestResultQuery::indexedValues(paramString);
}

// Leaves without a dispatch; the selection is reported by `onInvited` only.
void SelectMultipleFacebookFriendsScreen::goBack()
{
    ScreenArt::playClick();
    if (IGame* game = IGame::instance(); game && game->screenManager())
        game->screenManager()->showPreviousScreen();
}

// Does nothing to the list when none is built. Resetting the pointer matters to `loadFriends`,
// `removeElementFromThumb` and `onInvited`, which test it before they touch the list.
void SelectMultipleFacebookFriendsScreen::disposeLists()
{
    if (_strip)
        _strip->dispose();
    if (_contactScrollList) {
        _contactScrollList->removeEventListener(
            ScrollListEvent::CLICK, this, &SelectMultipleFacebookFriendsScreen::onScrollListClick);
        _contactScrollList->dispose();
        UIUtils::removeFromParent(_contactScrollList);
        _contactScrollList.reset();
    }
}

} // namespace brimble
