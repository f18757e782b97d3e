/*
 * Shows two tabs of pickable entries, chats and contacts, over one shared selection. The fetch
 * turns the server's elements into plain records in `_chatList` and `_contactList`, and `showTab`
 * points `_currentList` at one of them and feeds the scroll list of that tab. Taps on rows and on
 * the strip change `_selected`, and `refreshSelectedList` then brings the strip and the next
 * button into line with it, until `onNext` dispatches the choice. `buildOnce` has to run before
 * `buildLists`, which uses its header, footer, strip and pools. The selection, the fetched records
 * and the current tab outlive the scroll lists, so these can be disposed and built again.
 */
#include "ui/screens/friends/SelectMultipleChatFriendsScreen.h"

#include "art/widgets/Button.h"
#include "async/DynamicPool.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/seams/ScreenRegistry.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/controller/ShareController.h"
#include "logic/vo/ContactListElement.h"
#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/reflect/Reflection.h"
#include "ui/MobileUIUtils.h"
#include "ui/PictureManager.h"
#include "ui/screens/ScreenArt.h"
#include "ui/screens/friends/FriendPictures.h"
#include "ui/screens/friends/PickerParts.h"
#include "ui/scroll/AlphabetizedScrollList.h"
#include "ui/scroll/ChatScrollList.h"
#include "ui/scroll/ScrollListEvent.h"

#include <algorithm>

namespace brimble {

namespace {

// An entry that is no object, or a field that is absent or null, gives an empty string, so a label
// filled from it is left blank.
std::string textOf(const rt::Value& entry, const char* key)
{
    rt::Value value = entry.isObject() ? entry.get(key) : rt::Value();
    return value.isNullish() ? std::string() : value.toString();
}

// The entry's picture URLs; the first is its own picture, a group's second the one behind it.
std::vector<std::string> picturesOf(const rt::Value& entry)
{
    // A null URL is kept as an empty string to hold its position: [null, "b"] becomes ["", "b"],
    // and "b" is still the second picture, the one behind.
    std::vector<std::string> urls;
    for (const rt::Value& url : PickerParts::entriesOf(entry.isObject() ? entry.get("picUrls") : rt::Value()))
        urls.push_back(url.isNullish() ? std::string() : url.toString());
    return urls;
}

// Gives nothing both past the end and for an empty URL, so callers have one case to handle. For
// ["", "b"], index 0 gives nothing, 1 gives "b" and 2 gives nothing.
std::optional<std::string> pictureAt(const rt::Value& entry, std::size_t index)
{
    std::vector<std::string> urls = picturesOf(entry);
    if (index >= urls.size() || urls[index].empty())
        return std::nullopt;
    return urls[index];
}

} // namespace

// Makes a new record at each call. The fetch converts each element once and the lists keep the
// result, so that the selection can be compared with the very records the rows show.
rt::Value SelectMultipleChatFriendsScreen::entryOf(const ContactListElement& element)
{
    rt::Value urls = rt::Value::newArray();
    for (const std::string& url : element.picUrls())
        urls.asArray()->push(url);
    return rt::Value::object(
        {{"type", element.type()}, {"id", element.id()}, {"displayName", element.displayName()}, {"picUrls", urls},
            {"latestMessage", element.latestMessage()}, {"date", element.date()}, {"timestamp", element.timestamp()}});
}

// Keeps `listenToStage` out of the constructor, where no shared_ptr owns the screen yet and no
// weak reference to it can be had. The constructor is private, hence the plain `new` in place of
// make_shared.
std::shared_ptr<SelectMultipleChatFriendsScreen> SelectMultipleChatFriendsScreen::create()
{
    std::shared_ptr<SelectMultipleChatFriendsScreen> screen(new SelectMultipleChatFriendsScreen());
    screen->listenToStage();
    return screen;
}

SelectMultipleChatFriendsScreen::SelectMultipleChatFriendsScreen()
    : _profilePictureReference(FriendPictures::create())
{
}

// Defined here because the header only forward-declares SelectionStrip, and the unique_ptr that
// holds it needs the complete type to delete it.
SelectMultipleChatFriendsScreen::~SelectMultipleChatFriendsScreen() = default;

// The local static makes the class declaration run on the first call only; later calls return the
// same reference.
const rt::ClassInfo& SelectMultipleChatFriendsScreen::classInfo() const
{
    static const rt::ClassInfo& info
        = declareClass(ScreenRegistry::instance().SelectMultipleChatFriendsScreen.qualifiedName);
    return info;
}

// The cast gives null when the part is not a Button, so callers test the result before they use
// it.
std::shared_ptr<Button> SelectMultipleChatFriendsScreen::nextButton() const
{
    return std::dynamic_pointer_cast<Button>(requirePart(_header, "nextButton"));
}

// Makes the parts that stay for the life of the screen: header, footer, strip and row pools.
// `disposeLists` drops the scroll lists but leaves these in place, and `buildLists` takes rows
// from the same pools again.
void SelectMultipleChatFriendsScreen::buildOnce()
{
    const double s = PickerParts::scale();
    _header = std::dynamic_pointer_cast<rt::MovieClip>(PickerParts::symbol("natterlyFriends::NTMultiContactsHeader"));
    _footer = std::dynamic_pointer_cast<rt::MovieClip>(PickerParts::symbol("natterlyFriends::NTMultiContactsFooter"));
    // The pool callbacks hold the pictures weakly, so a pool does not keep them alive; once they
    // are gone, there is nothing left to release and the callback does nothing.
    std::weak_ptr<FriendPictures> pictures = _profilePictureReference;
    // The strip loads an entry's first picture, as the rows do, but with the completion callback
    // that the strip itself passes in. An entry without a picture gets its holder cleared.
    _strip = std::make_unique<SelectionStrip>(
        _profilePictureReference,
        [](const rt::Value& entry, const Obj& holder, UIUtils::PictureCallback done) {
            if (auto url = pictureAt(entry, 0))
                PictureManager::loadGrandoPicture(textOf(entry, "id"), *url, std::move(done), holder, false);
            else
                FriendPictures::clear(holder);
        },
        "NT_CONTACTS_TAP_ON_CONTACT_SHARE");
    _strip->build(s);
    PickerParts::setScale(_header, s);
    PickerParts::setScale(_footer, s);
    PickerParts::gotoFrame(requirePart(_footer, "chatsButton"), 2);
    TranslationManager::setText(requirePart<rt::TextField>(_header, "headerText"), "NT_CONTACTS_HEADER");
    TranslationManager::setText(requirePart<rt::TextField>(_footer, "chatsButton.textfield"), "NT_CHAT_GROUPS_BTN");
    TranslationManager::setText(requirePart<rt::TextField>(_footer, "contactsButton.textfield"), "NT_CONTACTS_BTN");
    TranslationManager::setText(
        requirePart<rt::TextField>(_strip->thumbs(), "tapOnPerson"), "NT_CONTACTS_TAP_ON_CONTACT_SHARE");
    // Each pool empties the holder its own rows fill; a group row also drops its back picture, whose
    // late arrival would otherwise land on the next group.
    _groupChatElementPool = PickerParts::pool("natterlyFriends::NTGroupChatBox", [pictures](Obj& row) {
        auto p = pictures.lock();
        if (!p)
            return;
        p->release(requirePart(row, "friendsPicture.frontPic.picture"));
        p->release(requirePart(row, "friendsPicture.backPic.picture"));
    });
    _userChatElementPool = PickerParts::pool("natterlyFriends::NTUserChatBox", [pictures](Obj& row) {
        if (auto p = pictures.lock())
            p->release(requirePart(row, "friendsPicture.picture"));
    });
    _contactElementPool = PickerParts::pool("natterlyFriends::NTMultiFriendBox", [pictures](Obj& row) {
        if (auto p = pictures.lock())
            p->release(requirePart(row, "friendsPicture.picture"));
    });
    _letterTabPool = PickerParts::pool("natterlyFriends::LetterTab");
    // The header and footer are added after the strip and so are drawn above it; `buildLists`
    // later inserts the scroll lists below all three.
    addChild(_strip->thumbs());
    addChild(_header);
    addChild(_footer);
    auto background = requirePart(_header, "background");
    // Measured in this screen's coordinates, so the scale set on the header above is already in
    // the height and the strip starts where the header's background ends.
    _strip->thumbs()->setY(background->getBounds(this).height);
    _footer->setY(UIUtils::stageHeight - _footer->height() + 3);
    auto back = requirePart(_header, "backButton");
    back->addEventListener(rt::MouseEvent::CLICK, this, &SelectMultipleChatFriendsScreen::goBack);
    if (auto next = nextButton())
        next->addEventListener(rt::MouseEvent::CLICK, this, &SelectMultipleChatFriendsScreen::onNext);
    // The two tab buttons go through lambdas that pass the event's address: a non-null event is
    // how `chatsClicked` and `contactsClicked` tell a tap from a call by the code.
    std::weak_ptr<SelectMultipleChatFriendsScreen> weak = weakSelf(this);
    auto chats = requirePart(_footer, "chatsButton");
    chats->addEventListener(rt::MouseEvent::CLICK, weak, [weak](rt::Event& event) {
        if (auto self = weak.lock())
            self->chatsClicked(&event);
    });
    auto contacts = requirePart(_footer, "contactsButton");
    contacts->addEventListener(rt::MouseEvent::CLICK, weak, [weak](rt::Event& event) {
        if (auto self = weak.lock())
            self->contactsClicked(&event);
    });
}

// Builds both scroll lists, whichever tab is shown, and gives the entries to the current one only.
// `showTab` can then switch tabs by moving data and visibility, without building anything.
void SelectMultipleChatFriendsScreen::buildLists()
{
    std::weak_ptr<SelectMultipleChatFriendsScreen> weak = weakSelf(this);
    _strip->buildList([weak](const rt::Value& entry) {
        if (auto self = weak.lock())
            self->removeElementFromThumb(entry);
    });
    const double s = PickerParts::scale();
    auto headerBackground = requirePart(_header, "background");
    auto footerBackground = requirePart(_footer, "background");
    const double thumbsH = _strip->thumbs()->height();
    const double total = (headerBackground ? headerBackground->getBounds(this).height : 0) + thumbsH
        + (footerBackground ? footerBackground->getBounds(this).height : 0);
    // The lists are scaled by `s` further down, so the free height is divided by it first. With a
    // stage height of 1000, bars and strip of 400 together and a scale of 2, the viewport is 303
    // units high and is drawn 606 high.
    rt::Rectangle viewport(0, 0, UIUtils::DEFAULT_WIDTH, (UIUtils::stageHeight - total) / s + 3);
    auto setup = [weak](const Obj& row, const rt::Value& entry) {
        if (auto self = weak.lock())
            self->setupElement(row, entry);
    };
    const bool chats = _currentMode == CHAT_MODE;
    // The chat list gets its own copy of the entries, so clearing `_chatList` in a later fetch
    // does not empty the list on display.
    _chatScrollList = ChatScrollList::create(
        std::make_shared<std::vector<rt::Value>>(chats ? *_currentList : std::vector<rt::Value> {}), viewport,
        _groupChatElementPool, _userChatElementPool, setup);
    _contactScrollList = AlphabetizedScrollList::create(
        chats ? std::vector<rt::Value> {} : *_currentList, viewport,
        [](const rt::Value& entry) { return textOf(entry, "displayName"); }, _contactElementPool, setup, _letterTabPool,
        [weak](const Obj& row, const std::string& letter) {
            if (auto self = weak.lock())
                self->setupLetterHeader(row, letter);
        });
    _chatScrollList->setVisible(chats);
    // Without contacts the tab is empty: the list would draw a header for every letter.
    _contactScrollList->setVisible(!chats && !_currentList->empty());
    // Index 0 puts the lists behind the strip, header and footer, so rows that scroll past the
    // viewport's edge pass under them.
    addChildAt(_chatScrollList, 0);
    addChildAt(_contactScrollList, 0);
    // `_selected` is kept when the lists are disposed, so a newly built strip has to be filled
    // from it here, and the next button set to match.
    refreshSelectedList();
    for (const std::shared_ptr<rt::Sprite>& list : {std::static_pointer_cast<rt::Sprite>(_contactScrollList),
             std::static_pointer_cast<rt::Sprite>(_chatScrollList)}) {
        list->setY(_strip->thumbs()->y() + thumbsH);
        PickerParts::setScale(list, s);
        list->addEventListener(ScrollListEvent::CLICK, this, &SelectMultipleChatFriendsScreen::onScrollListClick);
    }
}

void SelectMultipleChatFriendsScreen::firstEntered()
{
    fetchNTFriends();
}

// Puts up the loading screen before the request goes out; without a ShareController no answer will
// come, so it is taken down again at once.
void SelectMultipleChatFriendsScreen::fetchNTFriends()
{
    IGame* game = IGame::instance();
    const auto& screens = game ? game->screenManager() : nullptr;
    if (screens)
        screens->showLoadingScreen();
    ShareController* share = ShareController::instance();
    if (!share) {
        if (screens)
            screens->removeLoadingScreen();
        return;
    }
    std::weak_ptr<SelectMultipleChatFriendsScreen> weak = weakSelf(this);
    share->getNatterlyChatAndContactList()
        ->onSuccess([weak](const std::shared_ptr<ShareController::ChatAndContactLists>& lists) {
            auto self = weak.lock();
            if (!self)
                return;
            // Both lists are emptied and refilled in place: `_currentList` points at one of these
            // vectors and stays valid. Null elements are left out, and a null result leaves both
            // lists empty.
            self->_chatList.clear();
            self->_contactList.clear();
            if (lists) {
                for (const auto& element : lists->chats)
                    if (element)
                        self->_chatList.push_back(entryOf(*element));
                for (const auto& element : lists->contacts)
                    if (element)
                        self->_contactList.push_back(entryOf(*element));
            }
            // Called without an event on purpose. The mode has not changed, so with an event the
            // handler would return early and the fetched entries would never reach the scroll
            // lists.
            if (self->_currentMode == CHAT_MODE)
                self->chatsClicked();
            else
                self->contactsClicked();
            if (IGame* current = IGame::instance(); current && current->screenManager())
                current->screenManager()->removeLoadingScreen();
        })
        ->onError([] {
            IGame* current = IGame::instance();
            if (!current)
                return;
            if (current->screenManager())
                current->screenManager()->removeLoadingScreen();
            current->showErrorPopup(
                TranslationManager::getText("ERROR"), TranslationManager::getText("SERVER_ERROR"), nullptr, false);
        });
}

// With an event, a tap on the tab already shown is ignored and any other tap plays the click
// sound. Without one, the tab is always filled again, silently.
void SelectMultipleChatFriendsScreen::chatsClicked(rt::Event* event)
{
    if (event && _currentMode == CHAT_MODE)
        return;
    if (event)
        ScreenArt::playClick();
    showTab(CHAT_MODE);
}

void SelectMultipleChatFriendsScreen::contactsClicked(rt::Event* event)
{
    if (event && _currentMode == CONTACT_MODE)
        return;
    if (event)
        ScreenArt::playClick();
    showTab(CONTACT_MODE);
}

// Makes `mode` the current tab, in frames, captions, data and visibility. Frame 2 is the chosen
// button and frame 1 the other. It may run before the scroll lists exist; then only the mode and
// `_currentList` carry over, and `buildLists` starts from them.
void SelectMultipleChatFriendsScreen::showTab(int mode)
{
    const bool chats = mode == CHAT_MODE;
    PickerParts::gotoFrame(requirePart(_footer, "chatsButton"), chats ? 2 : 1);
    PickerParts::gotoFrame(requirePart(_footer, "contactsButton"), chats ? 1 : 2);
    // The captions are looked up after the frame change, so the text goes to the fields of the
    // frame now shown.
    TranslationManager::setText(requirePart<rt::TextField>(_footer, "chatsButton.textfield"), "NT_CHAT_GROUPS_BTN");
    TranslationManager::setText(requirePart<rt::TextField>(_footer, "contactsButton.textfield"), "NT_CONTACTS_BTN");
    _currentList = chats ? &_chatList : &_contactList;
    _currentMode = mode;
    // The hidden list holds no data.
    if (_contactScrollList) {
        _contactScrollList->setVisible(!chats && !_currentList->empty());
        _contactScrollList->setDataProvider(chats ? std::vector<rt::Value> {} : *_currentList);
    }
    if (_chatScrollList) {
        _chatScrollList->setVisible(chats);
        _chatScrollList->setDataProvider(
            std::make_shared<std::vector<rt::Value>>(chats ? *_currentList : std::vector<rt::Value> {}));
    }
}

// Fills a row only when the entry's type and the row's symbol belong together. A group entry on a
// one-to-one row is left alone, since `setupChatElement` would look for a front and a back picture
// that such a row is not built with.
void SelectMultipleChatFriendsScreen::setupElement(const Obj& element, const rt::Value& entry)
{
    const std::string type = textOf(entry, "type");
    const std::string kind = PickerParts::symbolName(element);
    auto is = [&](const char* name) { return kind == name; };
    if (type == ContactListElement::TYPE_CONTACT && is("natterlyFriends::NTMultiFriendBox"))
        setupContactElement(element, entry);
    else if ((type == ContactListElement::TYPE_GROUP_CHAT && is("natterlyFriends::NTGroupChatBox"))
        || (type == ContactListElement::TYPE_USER_CHAT && is("natterlyFriends::NTUserChatBox")))
        setupChatElement(element, entry);
}

// Takes the reference on the holder before asking for the completion callback; the pool releases
// the same holder when the row goes back. Rows are reused, so an entry without a picture must
// clear the holder or the previous entry's picture would stay.
void SelectMultipleChatFriendsScreen::loadPicture(const rt::Value& entry, const Obj& holder)
{
    _profilePictureReference->reference(holder);
    if (auto url = pictureAt(entry, 0))
        PictureManager::loadGrandoPicture(
            textOf(entry, "id"), *url, _profilePictureReference->completion(holder), holder, false);
    else
        FriendPictures::clear(holder);
}

void SelectMultipleChatFriendsScreen::setupContactElement(const Obj& element, const rt::Value& contact)
{
    loadPicture(contact, requirePart(element, "friendsPicture.picture"));
    PickerParts::gotoLabel(requirePart(element, "friendsPicture"), "white");
    // The tick is worked out from `_selected` at every fill, as a reused row may still carry the
    // tick of another entry. Frame 2 is ticked, frame 1 is not.
    PickerParts::gotoFrame(requirePart(element, "checkbox"), PickerParts::containsSame(_selected, contact) ? 2 : 1);
    FontManager::setFormatedText(requirePart<rt::TextField>(element, "friendName"), textOf(contact, "displayName"));
    element->setCacheAsBitmap(true);
}

// A group row has two holders and a one-to-one row has one. For a group with URLs ["a", "b"],
// `loadPicture` puts "a" in front and the code here puts "b" behind; with ["a"] alone the back
// holder is released and stays empty.
void SelectMultipleChatFriendsScreen::setupChatElement(const Obj& element, const rt::Value& contact)
{
    Obj holder;
    if (textOf(contact, "type") == ContactListElement::TYPE_GROUP_CHAT) {
        holder = requirePart(element, "friendsPicture.frontPic.picture");
        // The back picture gets its own number, raised before each load, so that a late one from
        // the row's previous group is dropped.
        Obj back = requirePart(element, "friendsPicture.backPic.picture");
        _profilePictureReference->release(back);
        if (auto url = pictureAt(contact, 1))
            PictureManager::loadImage(
                *url, PictureManager::Callback(_profilePictureReference->completion(back)), back, false, false);
    } else {
        holder = requirePart(element, "friendsPicture.picture");
        PickerParts::gotoLabel(requirePart(element, "friendsPicture"), "white");
    }
    loadPicture(contact, holder);
    FontManager::setFormatedText(requirePart<rt::TextField>(element, "chatName"), textOf(contact, "displayName"));
    FontManager::setFormatedText(
        requirePart<rt::TextField>(element, "latestMessage"), textOf(contact, "latestMessage"));
    FontManager::setFormatedText(requirePart<rt::TextField>(element, "date"), textOf(contact, "date"));
    PickerParts::gotoFrame(requirePart(element, "checkbox"), PickerParts::containsSame(_selected, contact) ? 2 : 1);
    element->setCacheAsBitmap(true);
}

void SelectMultipleChatFriendsScreen::setupLetterHeader(const Obj& letterTab, const std::string& letter)
{
    auto text = requirePart<rt::TextField>(letterTab, "text");
    text->setText(letter);
    if (letterTab)
        letterTab->setCacheAsBitmap(true);
}

void SelectMultipleChatFriendsScreen::onScrollListClick(ScrollListEvent& event)
{
    if (event.data.isObject() && event.data.get("type").toString() == "anchor")
        return;
    // The event carries either the record itself or a wrapper with the record under "data".
    // `hasOwn` can tell them apart because `entryOf` gives a record no "data" field. Letter rows,
    // of type "anchor", have already been turned away.
    rt::Value entry = event.data.isObject() && event.data.hasOwn("data") ? event.data.get("data") : event.data;
    elementClickedAction(entry, event.listElement);
}

// The choice follows the record: a one-to-one chat and a contact of the same person are two
// entries, of which only one can be chosen at a time.
void SelectMultipleChatFriendsScreen::elementClickedAction(const rt::Value& entry, const Obj& element)
{
    if (!entry.isObject())
        return;
    // Only an entry added or removed changes the selection; on any other outcome the strip and the
    // next button are already right and are not redrawn.
    auto choice = PickerParts::toggle(_selected, entry, element, SELECT_LIMIT);
    if (choice == PickerParts::Choice::Removed || choice == PickerParts::Choice::Added)
        refreshSelectedList();
}

// The strip passes the entry but no row, and the entry may belong to the tab that is hidden, so
// both lists are refreshed to bring their ticks in line with `_selected`.
void SelectMultipleChatFriendsScreen::removeElementFromThumb(const rt::Value& entry)
{
    std::erase_if(_selected, [&](const rt::Value& v) { return v.strictEquals(entry); });
    if (_contactScrollList)
        _contactScrollList->refresh();
    if (_chatScrollList)
        _chatScrollList->refresh();
    refreshSelectedList();
}

// Has to follow each change of `_selected`: it disables the next button when nothing is chosen,
// and `onNext` relies on that state to refuse an empty choice.
void SelectMultipleChatFriendsScreen::refreshSelectedList()
{
    if (auto next = nextButton())
        next->setDisabled(_selected.empty());
    if (_strip)
        _strip->refresh(_selected);
}

// The disabled state is checked here too, because this method is public and can be called without
// the button. Listeners get the same array each time, so one that wants to keep a choice past the
// next confirmation has to copy it.
void SelectMultipleChatFriendsScreen::onNext()
{
    auto next = nextButton();
    if (!next || next->disabled())
        return;
    ScreenArt::playClick();
    _selectedVector.asArray()->items.assign(_selected.begin(), _selected.end());
    _onSelectionDone->dispatch(_selectedVector);
}

// Leaves without dispatching anything, so the owner hears of a choice through `onNext` alone. The
// selection itself is not cleared.
void SelectMultipleChatFriendsScreen::goBack()
{
    ScreenArt::playClick();
    if (IGame* game = IGame::instance(); game && game->screenManager())
        game->screenManager()->showPreviousScreen();
}

// Takes the click listeners off and the lists out of the display before disposing and dropping
// them. The null checks let it run when no lists have been built. `showTab` also tests the
// pointers, so a fetch that ends after this point only updates the stored entries.
void SelectMultipleChatFriendsScreen::disposeLists()
{
    if (_strip)
        _strip->dispose();
    for (const std::shared_ptr<rt::Sprite>& list : {std::static_pointer_cast<rt::Sprite>(_contactScrollList),
             std::static_pointer_cast<rt::Sprite>(_chatScrollList)}) {
        if (list) {
            list->removeEventListener(
                ScrollListEvent::CLICK, this, &SelectMultipleChatFriendsScreen::onScrollListClick);
            UIUtils::removeFromParent(list);
        }
    }
    if (_contactScrollList)
        _contactScrollList->dispose();
    if (_chatScrollList)
        _chatScrollList->dispose();
    _contactScrollList.reset();
    _chatScrollList.reset();
}

} // namespace brimble
