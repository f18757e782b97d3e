/*
 * Loads the contacts once and shows them through indexes: each BrimFriend sits in _contacts, while
 * _allList and _playingList hold numbers that point into it. showTab aims _currentList at one of
 * the two, and the scroll list built from it turns each number back into a contact through
 * friendOf. PickerScreen sets the order: buildOnce makes the header, footer and pools, buildLists
 * makes the scroll list, and firstEntered then asks for the data, so the first list starts empty.
 * The callbacks given to the pools, the list and the contact request hold weak pointers, so a late
 * one finds its target gone and does nothing.
 */
#include "ui/screens/friends/NatterlyFriendsListScreen.h"

#include "async/DynamicPool.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimUser.h"
#include "brimsdk/services/connection/duo/DuoService.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/seams/ScreenRegistry.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "core/util/DeviceUtil.h"
#include "logic/controller/QuizController.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/vo/BrimFriend.h"
#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/geom/Rectangle.h"
#include "runtime/loop/Trace.h"
#include "runtime/reflect/Reflection.h"
#include "ui/MobileUIUtils.h"
#include "ui/PictureManager.h"
#include "ui/popups/BrimFriendsExplanationToolTip.h"
#include "ui/screens/ScreenArt.h"
#include "ui/screens/friends/FriendPictures.h"
#include "ui/screens/friends/PickerParts.h"
#include "ui/scroll/AlphabetizedScrollList.h"
#include "ui/scroll/ScrollListEvent.h"

namespace brimble {

// listenToStage comes after the shared_ptr exists, because onArrive takes a weak pointer to the
// screen, and that needs an owner.
std::shared_ptr<NatterlyFriendsListScreen> NatterlyFriendsListScreen::create()
{
    std::shared_ptr<NatterlyFriendsListScreen> screen(new NatterlyFriendsListScreen());
    screen->listenToStage();
    return screen;
}

NatterlyFriendsListScreen::NatterlyFriendsListScreen()
    : _profilePictureReference(FriendPictures::create())
{
}

NatterlyFriendsListScreen::~NatterlyFriendsListScreen() = default;

const rt::ClassInfo& NatterlyFriendsListScreen::classInfo() const
{
    static const rt::ClassInfo& info = declareClass(ScreenRegistry::instance().NatterlyFriendsListScreen.qualifiedName);
    return info;
}

void NatterlyFriendsListScreen::buildOnce()
{
    _header = std::dynamic_pointer_cast<rt::MovieClip>(PickerParts::symbol("natterlyFriends::NTContactsHeader"));
    _footer = std::dynamic_pointer_cast<rt::MovieClip>(PickerParts::symbol("natterlyFriends::NTContactsFooter"));
    _ntInfoButton = PickerParts::symbol("NatterlyInfoButton");
    // Scaled before it is placed, so the sizes read below include the 1.25. The header has no
    // scale yet, so the position is in its own units: with a header of 640 by 80 and a button of
    // 50 by 50, x is 640 - 50 - 10 = 580 and y is 15.
    PickerParts::setScale(_ntInfoButton, 1.25);
    _ntInfoButton->setY((_header->height() - _ntInfoButton->height()) * 0.5);
    _ntInfoButton->setX(_header->width() - _ntInfoButton->width() - 0.2 * _ntInfoButton->width());
    _ntInfoButton->addEventListener(rt::MouseEvent::CLICK, this, &NatterlyFriendsListScreen::ntInfoButtonClicked);
    _header->addChild(_ntInfoButton);
    const double s = PickerParts::scale();
    PickerParts::setScale(_header, s);
    PickerParts::setScale(_footer, s);
    // Frame 2 is the chosen look and matches the initial ALL_MODE. It is set before the labels,
    // since a frame change renews their text fields.
    PickerParts::gotoFrame(requirePart(_footer, "allButton"), 2);
    TranslationManager::setText(requirePart<rt::TextField>(_header, "headerText"), "NT_CONTACTS_HEADER");
    TranslationManager::setText(requirePart<rt::TextField>(_footer, "allButton.textfield"), "ALL_FRIENDS_BTN");
    TranslationManager::setText(requirePart<rt::TextField>(_footer, "playingButton.textfield"), "PLAYING_FRIENDS_BTN");
    addChild(_header);
    // Held weakly so that the pool does not keep the pictures alive. A row given back returns to
    // frame 1 and releases its picture before another entry uses it.
    std::weak_ptr<FriendPictures> pictures = _profilePictureReference;
    _elementPool = PickerParts::pool("natterlyFriends::NTFriendBox", [pictures](Obj& row) {
        PickerParts::gotoFrame(row, 1);
        if (auto p = pictures.lock())
            p->release(requirePart(row, "friendsPicture.picture"));
    });
    _letterTabPool = PickerParts::pool("natterlyFriends::LetterTab");
    addChild(_footer);
    _footer->setY(UIUtils::stageHeight - _footer->height() + 3);
    auto back = requirePart(_header, "backButton");
    back->addEventListener(rt::MouseEvent::CLICK, this, &NatterlyFriendsListScreen::goBack);
    std::weak_ptr<NatterlyFriendsListScreen> weak = weakSelf(this);
    // With mouse children off, the label inside does not catch the tap and the button itself is
    // the target. Passing the event's address makes allClicked play the click sound.
    if (auto all = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(requirePart(_footer, "allButton"))) {
        all->addEventListener(rt::MouseEvent::CLICK, weak, [weak](rt::Event& event) {
            if (auto self = weak.lock())
                self->allClicked(&event);
        });
        all->setMouseChildren(false);
    }
    if (auto playing = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(requirePart(_footer, "playingButton"))) {
        playing->addEventListener(rt::MouseEvent::CLICK, weak, [weak](rt::Event& event) {
            if (auto self = weak.lock())
                self->playingClicked(&event);
        });
        playing->setMouseChildren(false);
    }
}

void NatterlyFriendsListScreen::buildLists()
{
    const double s = PickerParts::scale();
    auto headerBackground = requirePart(_header, "background");
    auto footerBackground = requirePart(_footer, "background");
    const double headerH = headerBackground ? headerBackground->getBounds(this).height : 0;
    const double footerH = footerBackground ? footerBackground->getBounds(this).height : 0;
    // The bounds above are in this screen's coordinates and so include the scale; the list is
    // scaled by s afterwards, hence the division. With a stage of 1600, a header of 200, a footer
    // of 160 and s = 2, the height is 1240 / 2 + 3 = 623, or 1246 on the stage, 6 more than the
    // gap.
    rt::Rectangle viewport(0, 0, UIUtils::DEFAULT_WIDTH, (UIUtils::stageHeight - (headerH + footerH)) / s + 3);
    std::weak_ptr<NatterlyFriendsListScreen> weak = weakSelf(this);
    // Built from the tab _currentList points to, so a screen entered again keeps its tab. The
    // pools outlive the list and serve the next one.
    _alphabetizedList = AlphabetizedScrollList::create(
        *_currentList, viewport,
        [weak](const rt::Value& entry) {
            auto self = weak.lock();
            auto contact = self ? self->friendOf(entry) : nullptr;
            return contact ? contact->getPlayingName() : std::string();
        },
        _elementPool,
        [weak](const Obj& row, const rt::Value& entry) {
            if (auto self = weak.lock())
                self->setupElement(row, entry);
        },
        _letterTabPool,
        [weak](const Obj& row, const std::string& letter) {
            if (auto self = weak.lock())
                self->setupLetterHeader(row, letter);
        });
    _alphabetizedList->setGroupBy(PickerParts::letterGroups());
    _alphabetizedList->setY(headerH);
    PickerParts::setScale(_alphabetizedList, s);
    _alphabetizedList->addEventListener(ScrollListEvent::CLICK, this, &NatterlyFriendsListScreen::onScrollListClick);
    // Index 0 puts the list beneath the header and footer, which buildOnce added earlier, so the
    // overlap is hidden under them.
    addChildAt(_alphabetizedList, 0);
}

void NatterlyFriendsListScreen::firstEntered()
{
    if (IGame* game = IGame::instance())
        game->showLoadingScreen();
    std::weak_ptr<NatterlyFriendsListScreen> weak = weakSelf(this);
    processBrimContacts()->onResult([weak] {
        IGame* current = IGame::instance();
        if (current && !weak.expired())
            current->removeLoadingScreen();
    });
}

// Appends to _contacts and to the index lists without clearing them, so the single run from
// firstEntered is what keeps each contact from being listed twice. Without a game or session the
// contacts are still listed, just without challenge data.
FuturePtr<rt::Value> NatterlyFriendsListScreen::processBrimContacts()
{
    std::weak_ptr<NatterlyFriendsListScreen> weak = weakSelf(this);
    auto request = brim::Brim::duoService().getDuos(true, false);
    request->onSuccess([weak] {
        auto self = weak.lock();
        if (!self)
            return;
        IGame* game = IGame::instance();
        std::shared_ptr<SessionProxy::PvPStatusList> challenges;
        if (game && game->session())
            challenges = game->session()->getPvpStatusArray();
        for (const auto& user : brim::Brim::duoService().getCachedDisplayedContactList()) {
            if (!user)
                continue;
            auto contact = std::make_shared<BrimFriend>(user);
            // One branch is an existing list and the other a temporary, so the expression yields a
            // copy that lives as long as the loop. The first status whose opponent is this user
            // wins.
            for (const auto& status : challenges ? *challenges : SessionProxy::PvPStatusList {}) {
                if (status && status->getOpponentBrimId() == user->id()) {
                    contact->fillFromPvpData(status.get());
                    break;
                }
            }
            // Read before the push, the size is the position the contact is about to take: with
            // two contacts stored, the third gets index 2.
            rt::Value index(static_cast<double>(self->_contacts.size()));
            self->_contacts.push_back(contact);
            self->_allList.push_back(index);
            if (contact->getIsPlaying())
                self->_playingList.push_back(index);
        }
        // Refreshes the tab chosen in the meantime, without a click sound. If the screen has been
        // left and its list disposed, the indexes stay stored and the next buildLists picks them
        // up.
        self->showTab(self->_currentMode, false);
    });
    return request->map([] { return rt::Value::null(); });
}

std::shared_ptr<BrimFriend> NatterlyFriendsListScreen::friendOf(const rt::Value& entry) const
{
    if (!entry.isNumber())
        return nullptr;
    // Written as !(at >= 0) so that NaN is refused along with negative numbers. With 3 contacts, 0
    // to 2 are found and 3 gives null.
    double at = entry.asNumber();
    if (!(at >= 0) || at >= static_cast<double>(_contacts.size()))
        return nullptr;
    return _contacts[static_cast<std::size_t>(at)];
}

std::vector<std::shared_ptr<BrimFriend>> NatterlyFriendsListScreen::friendsAt(
    const std::vector<rt::Value>& entries) const
{
    std::vector<std::shared_ptr<BrimFriend>> out;
    for (const rt::Value& entry : entries) {
        if (auto contact = friendOf(entry))
            out.push_back(contact);
    }
    return out;
}

void NatterlyFriendsListScreen::showTab(int mode, bool withSound)
{
    if (withSound)
        ScreenArt::playClick();
    PickerParts::gotoFrame(requirePart(_footer, "allButton"), mode == ALL_MODE ? 2 : 1);
    PickerParts::gotoFrame(requirePart(_footer, "playingButton"), mode == ALL_MODE ? 1 : 2);
    // The frame change renews the label fields.
    TranslationManager::setText(requirePart<rt::TextField>(_footer, "allButton.textfield"), "ALL_FRIENDS_BTN");
    TranslationManager::setText(requirePart<rt::TextField>(_footer, "playingButton.textfield"), "PLAYING_FRIENDS_BTN");
    // The pointer aims at a member vector, so it stays valid for the screen's life and sees
    // entries added later. Between disposeLists and the next buildLists there is no list to feed;
    // the choice is kept for the new one.
    _currentList = mode == ALL_MODE ? &_allList : &_playingList;
    _currentMode = mode;
    if (_alphabetizedList)
        _alphabetizedList->setDataProvider(*_currentList);
}

void NatterlyFriendsListScreen::allClicked(rt::Event* event)
{
    // A call without an event switches the tab silently.
    showTab(ALL_MODE, event != nullptr);
}

void NatterlyFriendsListScreen::playingClicked(rt::Event* event)
{
    showTab(PLAYING_MODE, event != nullptr);
}

// Fills a pooled row for one entry. The row may last have shown another contact, so picture label,
// picture, frame and mouse state are set on every path and nothing is left over.
void NatterlyFriendsListScreen::setupElement(const Obj& element, const rt::Value& entry)
{
    auto contact = friendOf(entry);
    auto row = std::dynamic_pointer_cast<rt::MovieClip>(element);
    if (!contact || !row)
        return;
    auto picture = requirePart(row, "friendsPicture");
    PickerParts::gotoLabel(picture, contact->getIsVip() ? "vip" : "white");
    Obj holder = requirePart(picture, "picture");
    _profilePictureReference->reference(holder);
    if (auto url = contact->getPictureURL(); url && !url->empty())
        PictureManager::loadImage(
            *url, PictureManager::Callback(_profilePictureReference->completion(holder)), holder, false, false);
    else
        FriendPictures::clear(holder);
    // Frame 3 stands for a challenge running against the user; such a row takes taps unless
    // getIsUserWaitingForHisTurn is true. The other branch has to switch the mouse back on,
    // because the pool's reset does not.
    if (contact->getIsPlayingAgainstUser()) {
        row->gotoAndStop(3);
        row->setMouseEnabled(!contact->getIsUserWaitingForHisTurn());
    } else {
        row->gotoAndStop(1);
        row->setMouseEnabled(true);
    }
    // Written after the frame is chosen, since a frame change can renew text fields, as it does in
    // showTab.
    FontManager::setFormatedText(requirePart<rt::TextField>(row, "friendName"), contact->getPlayingName());
    row->setMouseChildren(false);
    row->setCacheAsBitmap(true);
}

void NatterlyFriendsListScreen::setupLetterHeader(const Obj& letterTab, const std::string& letter)
{
    auto text = requirePart<rt::TextField>(letterTab, "text");
    text->setText(letter);
    if (auto tab = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(letterTab)) {
        tab->setMouseChildren(false);
        tab->setCacheAsBitmap(true);
    }
}

void NatterlyFriendsListScreen::onScrollListClick(ScrollListEvent& event)
{
    if (!event.data.isObject() || event.data.get("type").toString() != "element")
        return;
    elementClickedAction(friendOf(event.data.get("data")), event.listElement);
}

void NatterlyFriendsListScreen::elementClickedAction(const std::shared_ptr<BrimFriend>& contact, const Obj& fbElement)
{
    // A second guard behind the row's mouse setting: a tap that still arrives for no contact, or
    // for one in the waiting state, is traced and starts no challenge.
    if (!contact || contact->getIsUserWaitingForHisTurn()) {
        rt::Value position = fbElement ? rt::Value(fbElement).get("position") : rt::Value();
        rt::trace("error when getting friend friend is in an unclickable state "
            + std::string(contact ? contact->getPlayingName() : "null") + " " + position.toString() + " "
            + std::to_string(_currentList->size()));
        return;
    }
    ScreenArt::playClick();
    QuizController* quiz = QuizController::instance();
    if (!quiz)
        return;
    if (contact->getIsPlayingAgainstUser())
        quiz->playChallengeWithBrimbleId(contact->getOpponentId().value_or(""));
    else
        quiz->playChallengeWithBrimId(contact->getOpponentBrimId().value_or(""));
}

void NatterlyFriendsListScreen::goBack()
{
    ScreenArt::playClick();
    if (IGame* game = IGame::instance(); game && game->screenManager())
        game->screenManager()->showPreviousScreen();
}

void NatterlyFriendsListScreen::ntInfoButtonClicked()
{
    ScreenArt::playClick();
    auto theStage = stage();
    // Tooltip and dimmer are built together on the first tap and then kept, so their position and
    // size stay as first computed.
    if (!_tooltip) {
        _tooltip = BrimFriendsExplanationToolTip::create();
        _tooltip->setY(_header->height());
        const double width = BrimFriendsExplanationToolTip::PANEL_WIDTH;
        if (DeviceUtil::isiOS()) {
            _tooltip->setX(UIUtils::stageWidth * 0.96 - width);
        } else {
            // Leaves 0.85 button widths between the panel and the header's right end. With a
            // header of 800, a button of 60 and a panel of 500, v is 800 - 30 - 21 - 500 = 249. A
            // panel of 780 would give -31, so it would go to 0 and take the stage's width.
            double v = _header->width() - 0.5 * _ntInfoButton->width() - 0.35 * _ntInfoButton->width() - width;
            if (v > 0) {
                _tooltip->setX(v);
            } else {
                _tooltip->setX(0);
                _tooltip->setWidth(UIUtils::stageWidth);
            }
        }
        _bgshape = rt::Sprite::create();
        _bgshape->graphics().beginFill(0x000000, 0.3);
        _bgshape->graphics().drawRect(0, 0, UIUtils::stageWidth, UIUtils::stageHeight);
        _bgshape->graphics().endFill();
    }
    // Being on the stage means the tooltip is open, so a second tap on the button closes it.
    if (_tooltip->stage()) {
        removePopUp();
        return;
    }
    addChild(_bgshape);
    if (theStage)
        theStage->addChild(_tooltip);
    _bgshape->addEventListener(rt::MouseEvent::CLICK, this, &NatterlyFriendsListScreen::onClickAnywhere);
}

void NatterlyFriendsListScreen::removePopUp()
{
    // Does nothing unless the tooltip is showing, so disposeLists can call it on every exit. Past
    // this test _bgshape exists too, as both are made together.
    if (!_tooltip || !_tooltip->stage())
        return;
    UIUtils::removeFromParent(_tooltip);
    UIUtils::removeFromParent(_bgshape);
    _bgshape->removeEventListener(rt::MouseEvent::CLICK, this, &NatterlyFriendsListScreen::onClickAnywhere);
}

void NatterlyFriendsListScreen::onClickAnywhere()
{
    if (_tooltip && _tooltip->stage())
        removePopUp();
}

// The tooltip stands on the stage, above every screen: left there, nothing of the next screen
// could close it.
void NatterlyFriendsListScreen::disposeLists()
{
    removePopUp();
    if (_alphabetizedList) {
        // The reset at the end matters to showTab, which tests the pointer and would otherwise
        // feed a disposed list.
        _alphabetizedList->removeEventListener(
            ScrollListEvent::CLICK, this, &NatterlyFriendsListScreen::onScrollListClick);
        _alphabetizedList->dispose();
        UIUtils::removeFromParent(_alphabetizedList);
        _alphabetizedList.reset();
    }
}

} // namespace brimble
