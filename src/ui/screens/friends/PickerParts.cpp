/*
 * Gives the pickers null-tolerant helpers for moving, scaling and pooling symbol art, the rule for
 * ticking entries, and the strip of chosen people. The strip is used in stages: build makes its
 * symbol and thumbnail pool, buildList puts a scroll list inside, refresh feeds it the selection,
 * and dispose drops the list but keeps symbol and pool for the next buildList. Thumbnails travel
 * from the pool through initThumb to the list and come back through disposeThumb.
 */
#include "ui/screens/friends/PickerParts.h"

#include "ui/ScreenLayout.h"

#include "art/Symbol.h"
#include "art/SymbolLibrary.h"
#include "art/SymbolManifest.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/translations/TranslationManager.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "ui/MobileUIUtils.h"
#include "ui/generic/Screen.h"
#include "ui/screens/friends/FriendPictures.h"
#include "ui/scroll/ScrollController.h"
#include "ui/scroll/ScrollList.h"
#include "ui/scroll/ScrollListEvent.h"

#include <algorithm>

namespace brimble {

void PickerParts::gotoFrame(const Obj& target, int frame)
{
    if (auto c = std::dynamic_pointer_cast<rt::MovieClip>(target))
        c->gotoAndStop(frame);
}

void PickerParts::gotoLabel(const Obj& target, std::string_view label)
{
    if (auto c = std::dynamic_pointer_cast<rt::MovieClip>(target))
        c->gotoAndStop(label);
}

// Gives 0 for anything that is not a clip, a number no real frame has, as frames count from 1.
int PickerParts::frameOf(const Obj& target)
{
    auto c = std::dynamic_pointer_cast<rt::MovieClip>(target);
    return c ? c->currentFrame() : 0;
}

PickerParts::Obj PickerParts::symbol(std::string_view className)
{
    return SymbolLibrary::instance().create(className);
}

std::string PickerParts::symbolName(const Obj& object)
{
    const auto* symbol = dynamic_cast<const Symbol*>(object.get());
    return symbol && symbol->manifest() ? symbol->manifest()->name : std::string();
}

// The factory keeps its own copy of the class name, because it runs long after the caller's string
// may be gone.
PickerParts::Pool PickerParts::pool(std::string className, std::function<void(Obj&)> reset)
{
    return std::make_shared<DynamicPool<Obj>>([className] { return symbol(className); }, std::move(reset));
}

// A stage twice as wide as DEFAULT_WIDTH gives 2. Height plays no part.
double PickerParts::scale()
{
    return UIUtils::stageWidth / UIUtils::DEFAULT_WIDTH;
}

void PickerParts::setScale(const Obj& target, double s)
{
    if (!target)
        return;
    target->setScaleX(s);
    target->setScaleY(s);
}

std::vector<rt::Value> PickerParts::entriesOf(const rt::Value& array)
{
    return array.isArray() ? array.asArray()->toVector() : std::vector<rt::Value> {};
}

// Plain values such as numbers and strings do not count as the same, even when equal; both sides
// must be references.
bool PickerParts::containsSame(const std::vector<rt::Value>& list, const rt::Value& entry)
{
    if (!entry.isReferenceType())
        return false;
    return std::any_of(
        list.begin(), list.end(), [&](const rt::Value& v) { return v.isReferenceType() && v.strictEquals(entry); });
}

rt::Value PickerParts::letterGroups()
{
    rt::Value groups = rt::Value::newArray();
    for (char c = 'A'; c <= 'Z'; ++c)
        groups.asArray()->push(rt::Value(std::string(1, c)));
    return groups;
}

// The order of the tests matters. Removal comes first, so a full selection can still be unticked,
// and the id test precedes the limit, so a duplicate brings no popup. With limit 2 and ids 7 and 9
// chosen, tapping the chosen 9 removes it, another record with id 9 is Refused, and id 12 is
// Limited. Ids are compared as text, so the number 7 matches the string "7".
PickerParts::Choice PickerParts::toggle(
    std::vector<rt::Value>& selected, const rt::Value& entry, const Obj& row, int limit)
{
    auto same
        = std::find_if(selected.begin(), selected.end(), [&](const rt::Value& v) { return v.strictEquals(entry); });
    if (same != selected.end()) {
        selected.erase(same);
        gotoFrame(ScreenLayout::findPart(row, "checkbox"), 1);
        return Choice::Removed;
    }
    const rt::Value id = entry.get("id");
    if (std::any_of(selected.begin(), selected.end(),
            [&](const rt::Value& v) { return v.get("id").toString() == id.toString(); }))
        return Choice::Refused;
    if (selected.size() >= static_cast<std::size_t>(limit)) {
        showTooManyPopup(limit);
        return Choice::Limited;
    }
    selected.push_back(entry);
    gotoFrame(ScreenLayout::findPart(row, "checkbox"), 2);
    return Choice::Added;
}

void PickerParts::showTooManyPopup(int limit)
{
    IGame* game = IGame::instance();
    if (!game || !game->screenManager())
        return;
    std::string text = TranslationManager::getText("MULTI_FRIEND_SELECTION_TOO_MANY_BODY");
    // 5 is the length of "{max}". With a limit of 10, "Up to {max} friends" becomes "Up to 10
    // friends"; a text without the mark is shown unchanged.
    if (auto at = text.find("{max}"); at != std::string::npos)
        text.replace(at, 5, std::to_string(limit));
    // Weak, so that an open popup does not keep the screen manager alive through its own callback.
    std::weak_ptr<IScreenManager> screens = game->screenManager();
    game->screenManager()->showOneButtonPopup(
        TranslationManager::getText("MULTI_FRIEND_SELECTION_TOO_MANY_TITLE"), text,
        [screens] {
            if (auto s = screens.lock())
                s->removePopup();
        },
        TranslationManager::getText("OK_BTN"));
}

SelectionStrip::SelectionStrip(std::shared_ptr<FriendPictures> pictures, LoadPicture loadPicture, std::string hintKey)
    : _pictures(std::move(pictures))
    , _loadPicture(std::move(loadPicture))
    , _hintKey(std::move(hintKey))
{
}

SelectionStrip::~SelectionStrip()
{
    dispose();
}

void SelectionStrip::build(double scale)
{
    _thumbs = PickerParts::symbol("natterlyFriends::SelectedContacts");
    PickerParts::setScale(_thumbs, scale);
    std::weak_ptr<FriendPictures> pictures = _pictures;
    _thumbPool = PickerParts::pool("natterlyFriends::FriendThumb", [pictures](Obj& thumb) {
        if (auto p = pictures.lock())
            p->release(Screen::requirePart(thumb, "profile.picture"));
    });
}

// Needs build first, for the symbol and the pool. Without a picture container no list is made, and
// refresh then updates just the count, frame and hint.
void SelectionStrip::buildList(std::function<void(const rt::Value&)> onTap)
{
    _onTap = std::move(onTap);
    auto container
        = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(Screen::requirePart(_thumbs, "pictureContainer"));
    if (!container)
        return;
    auto alive = _subscriptions.lifetime();
    // Measured in the container's own coordinates, because the list becomes its child, and before
    // the list is added, so the list does not count towards its own viewport.
    rt::Rectangle bounds = container->getBounds(container.get());
    _thumbsList = ScrollList::create(
        ScrollList::SCROLL_LIST_ORIENTATION_HORIZONTAL, ScrollList::Items {}, bounds,
        [this, alive](const rt::Value&) { return alive.expired() ? rt::Rectangle() : getThumbBounds(); },
        [this, alive](const rt::Value& entry) { return alive.expired() ? Obj() : initThumb(entry); },
        [this, alive](const Obj& thumb) {
            if (!alive.expired())
                disposeThumb(thumb);
        });
    _thumbsList->scrollController()->displayHorizontalScrollbar = false;
    _subscriptions.listen(
        _thumbsList, ScrollListEvent::CLICK, [this](ScrollListEvent& event) { onThumbClicked(event); });
    container->addChild(_thumbsList);
}

void SelectionStrip::dispose()
{
    if (!_thumbsList)
        return;
    _subscriptions.release();
    // Moved out first, so the member is already null while the list shuts down, and a second
    // dispose, such as the destructor's, returns early.
    auto list = std::move(_thumbsList);
    list->dispose();
    UIUtils::removeFromParent(list);
}

void SelectionStrip::refresh(const std::vector<rt::Value>& selected)
{
    auto count = Screen::requirePart<rt::TextField>(_thumbs, "friendsNumber");
    if (!selected.empty()) {
        if (count)
            count->setText(std::to_string(selected.size()));
        PickerParts::gotoFrame(_thumbs, 2);
    } else {
        if (count)
            count->setText("");
        PickerParts::gotoFrame(_thumbs, 1);
        // The hint belongs to the empty state and is set after the change to frame 1, as a frame
        // change can renew text fields.
        TranslationManager::setText(Screen::requirePart<rt::TextField>(_thumbs, "tapOnPerson"), _hintKey);
    }
    if (_thumbsList)
        _thumbsList->setDataProvider(selected);
}

// Borrows one thumbnail to measure it and keeps the result, also across dispose, since all
// thumbnails come from the same symbol.
rt::Rectangle SelectionStrip::getThumbBounds()
{
    if (!_cacheThumbBounds) {
        Obj thumb = _thumbPool->pop();
        _cacheThumbBounds = thumb->getBounds(thumb.get());
        _thumbPool->push(thumb);
    }
    return *_cacheThumbBounds;
}

SelectionStrip::Obj SelectionStrip::initThumb(const rt::Value& thumbData)
{
    Obj thumb = _thumbPool->pop();
    Obj holder = Screen::requirePart(thumb, "profile.picture");
    _pictures->reference(holder);
    if (_loadPicture)
        _loadPicture(thumbData, holder, _pictures->completion(holder));
    PickerParts::gotoLabel(Screen::requirePart(thumb, "profile"), "white");
    return thumb;
}

void SelectionStrip::disposeThumb(const Obj& thumb)
{
    // Only a pooled thumbnail goes back to the pool.
    if (!Screen::part(thumb, "profile", "the list may give back what the pool did not make"))
        return;
    // Comes before the push, because the push runs the reset given in build, which releases this
    // same holder.
    _pictures->raise(Screen::requirePart(thumb, "profile.picture"));
    _thumbPool->push(thumb);
}

void SelectionStrip::onThumbClicked(ScrollListEvent& event)
{
    // The event's data is passed on as it is; unlike the alphabetized list's, it is not unwrapped
    // from a typed object.
    if (_onTap)
        _onTap(event.data);
}

} // namespace brimble
