/*
 * Shows the list of nearby peers as a scrollable page under a fixed header. Construction only
 * stores the peers; the first arrival builds the display tree, and later arrivals keep it and hook
 * the taps up again. setupBottom turns the shared state (the peers, the waiting flag and the
 * user's discovery setting) into one of four looks of the clip, and it runs again on updates once
 * the clip exists. Rows know their peer by index, so the row list and the peer list have to stay
 * in the same order.
 */
#include "ui/screens/setup/IOSConnectScreen.h"

#include "art/SymbolLibrary.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/seams/ScreenRegistry.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/ProfileId.h"
#include "logic/User.h"
#include "logic/vo/AdvancedSettingsData.h"
#include "logic/vo/ProfileDetails.h"
#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/geom/Rectangle.h"
#include "runtime/loop/Event.h"
#include "runtime/text/StyleSheet.h"
#include "runtime/values/Number.h"
#include "ui/MobileUIUtils.h"
#include "ui/MusicCompatibilityManager.h"
#include "ui/PictureManager.h"
#include "ui/UIUtils.h"
#include "ui/screens/setup/SetupArt.h"
#include "ui/scroll/ScrollController.h"

namespace brimble {

namespace {

// The text without its brace groups ("{" up to the next "}", at least one character between).
std::string withoutBraceGroups(const std::string& text)
{
    // "a{b}c" gives "ac". An empty pair "{}" and an opening brace that is never closed stay in the
    // text, and a group ends at the first closing brace, so groups do not nest.
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            const auto close = text.find('}', i + 1);
            if (close != std::string::npos && close > i + 1) {
                // The loop's own increment then steps past the closing brace.
                i = close;
                continue;
            }
        }
        plain += text[i];
    }
    return plain;
}

IScreenManager* screens()
{
    // Null when there is no game or it has no screen manager, so callers test the result. The
    // pointer is borrowed from its owner; use it at once and do not keep it.
    IGame* game = IGame::instance();
    return game ? game->screenManager().get() : nullptr;
}

} // namespace

// The literal repeats QUALIFIED_NAME, under which registerScreen asks for the class info, so the
// two have to change together.
RT_DISPLAY_CLASS_INFO(IOSConnectScreen, "ui.screens.home::IOSConnectScreen")

std::shared_ptr<IOSConnectScreen> IOSConnectScreen::create(const Peers& peers)
{
    // The constructor is private, which rules out make_shared. The object has to be owned by a
    // shared_ptr, because the tap handlers take weak references to it and the scroll setup calls
    // shared_from_this.
    return std::shared_ptr<IOSConnectScreen>(new IOSConnectScreen(peers));
}

void IOSConnectScreen::registerScreen(ScreenRegistry& registry)
{
    rt::displayClassInfo(QUALIFIED_NAME.data());
    auto& slot = registry.IOSConnectScreen;
    slot.factory
        = [](const IScreenManager::ProfileDetailsList& peers) -> std::shared_ptr<rt::Sprite> { return create(peers); };
    // The slot receives a plain display object; one that is not this screen is ignored.
    slot.update = [](rt::DisplayObject& s, const IScreenManager::ProfileDetailsList& peers) {
        if (auto* screen = dynamic_cast<IOSConnectScreen*>(&s))
            screen->update(peers);
    };
}

IOSConnectScreen::IOSConnectScreen(Peers peers)
    : _peers(std::move(peers))
{
}

IOSConnectScreen::~IOSConnectScreen()
{
    // There is no scroll controller if the screen never arrived, since build creates it.
    if (_scroll)
        _scroll->removeScrollControll();
}

void IOSConnectScreen::onArrive()
{
    // The back key is the stay's: back from a profile opened from a row, it works again.
    std::weak_ptr<IOSConnectScreen> weak = weakSelf(this);
    _subscriptions.backKey([weak](rt::KeyboardEvent&) {
        if (auto self = weak.lock())
            self->back();
    });
    // Built once; its taps are the stay's too, heard again on each return.
    const bool returning = _screen != nullptr;
    if (!returning)
        build();
    hearTap(requirePart(_header, "backButton"), [weak] {
        if (auto self = weak.lock())
            self->back();
    });
    // On a first arrival setupBottom, run by build, does the hooking of the settings button and
    // rows itself; doing it here too would let one tap act twice.
    if (!returning)
        return;
    if (_settingsButton)
        hearSettings();
    // The child index serves as the peer index. That holds because addButtons adds a row for each
    // entry, null ones included.
    for (int i = 0; _userList && i < _userList->numChildren(); ++i)
        hearUser(_userList->getChildAt(i), i);
}

void IOSConnectScreen::build()
{
    // Ratio of the real stage width to the width the art is drawn for; the content and header are
    // both scaled by it.
    _scale = UIUtils::stageWidth / UIUtils::DEFAULT_WIDTH;
    _screen = SymbolLibrary::instance().createAs<rt::MovieClip>("IOSConnect");
    _header = SymbolLibrary::instance().createAs<rt::MovieClip>("MoreHeader");
    _scroll = ScrollController::create();
    _scrollableContent = rt::Sprite::create();

    _greyBackground = UIUtils::createDefaultBackground();
    _greyBackground->setY(350);
    _scrollableContent->addChild(_greyBackground);
    _scrollableContent->addChild(_screen);
    _scrollableContent->setScaleX(_scale);
    _scrollableContent->setScaleY(_scale);
    // This x is in the scaled content's own units, so the scale is divided out to land on the
    // middle of the stage: with a stage width of 1280 and a scale of 2, x is 320, drawn at 640.
    _screen->setX(UIUtils::stageWidth / (2 * _scale));

    _header->setScaleX(_scale);
    _header->setScaleY(_scale);
    // Below the header as the stage draws it: on a stage wider than the art's, the header grows
    // with it, and the bubble at the top of the content would stand under it.
    _scrollableContent->setY(_header->height());

    // Added from back to front: the header comes last so that scrolled content passes beneath it.
    addChild(UIUtils::createDefaultBackground(0x0A7DBA));
    addChild(_scrollableContent);
    addChild(_header);
    // Needs the header's scaled height, and must come before setupBottom, which sets the content
    // rectangle on the same controller.
    setupScrollController();
    setupTop();
    setupBottom();
}

double IOSConnectScreen::contentHeight() const
{
    // A fixed part plus 130 for each peer: three peers give 600 + 390 = 990.
    return 600 + 130 * static_cast<double>(_peers.size());
}

void IOSConnectScreen::setupScrollController()
{
    _scroll->horizontalScrollingEnabled = false;
    // The visible window starts under the header and runs 20 past the bottom of the stage: with a
    // stage height of 960 and a header of 100 it spans 100 to 980.
    _scroll->addScrollControll(_scrollableContent,
        std::static_pointer_cast<rt::DisplayObjectContainer>(shared_from_this()),
        rt::Rectangle(0, _header->height(), UIUtils::stageWidth, UIUtils::stageHeight - _header->height() + 20),
        std::nullopt, -1);
    _scroll->setContentRect(rt::Rectangle(0, 0, UIUtils::stageWidth, contentHeight()), false);
}

void IOSConnectScreen::setupTop()
{
    SetupArt::translate(requirePart<rt::TextField>(_header, "headerText"), "IOS_CONNECT_HEADER");
    auto bubble = requirePart<rt::TextField>(_screen, "bubble");
    const std::string text = TranslationManager::getText("IOS_CONNECT_BUBBLE");
    // The translation writes its markup in braces; only the translation's own text becomes markup.
    bubble->setText(withoutBraceGroups(text));
    UIUtils::reduceFontSizeIfHeightTooBig(bubble, 5);
    // A line of a longer language may still run past the bubble's sides.
    TranslationManager::adjustLocalizedTextfield(bubble, false);
    // Read after both fitting calls, so the style sheet carries the fitted size. Without a size in
    // the current format the default format's is used, and failing that 12.
    const double size = bubble->getTextFormat().size.value_or(bubble->defaultTextFormat().size.value_or(12));
    auto sheet = rt::StyleSheet::create();
    sheet->parseCSS("p { font-size: " + rt::numberToString(size)
        + "px; } .yellow { font-family: Futura-Bold; font-weight: bold; color: #FEE36B; }");
    bubble->setStyleSheet(sheet);
    std::string html = text;
    for (char& c : html) {
        if (c == '{')
            c = '<';
        else if (c == '}')
            c = '>';
    }
    // The paragraph wrapper is what makes the sheet's p rule, and with it the fitted size, apply
    // to the whole text.
    bubble->setHtmlText("<p>" + html + "</p>");
    bubble->setHeight(bubble->textHeight() + 15);
}

void IOSConnectScreen::setupBottom()
{
    // Grows by 200 a peer while the content grows by 130, so the grey stays ahead of the rows:
    // three peers on a stage of height 960 give 2520 against a content height of 990.
    _greyBackground->setHeight(2 * UIUtils::stageHeight + 200 * static_cast<double>(_peers.size()));
    _scroll->setContentRect(rt::Rectangle(0, 0, UIUtils::stageWidth, contentHeight()), false);
    // Each run replaces the row list of the last one.
    if (_userList) {
        for (int i = 0; i < _userList->numChildren(); ++i)
            _subscriptions.stopListening(_userList->getChildAt(i), rt::MouseEvent::CLICK);
        UIUtils::removeFromParent(_userList);
        _userList.reset();
    }
    IGame* game = IGame::instance();
    auto user = game ? game->getUser() : nullptr;
    // The setting is asked before the peers: with discovery off, or without a user, the
    // setting-off look shows even if peers are held.
    if (user && user->getIsLocalDiscoveryEnabled()) {
        if (!_peers.empty()) {
            _screen->gotoAndStop("searchResult");
            auto title = requirePart<rt::TextField>(_screen, "foundTitle");
            if (_peers.size() == 1)
                SetupArt::translate(title, "IOS_CONNECT_ONE_USER_FOUND_TITLE");
            else
                TranslationManager::setText(title, "IOS_CONNECT_USERS_FOUND_TITLE",
                    rt::Value::object({{"n", static_cast<double>(_peers.size())}}));
            // Comes after the jump to "searchResult", since addButtons places the list by that
            // look's title.
            addButtons();
        } else if (_waiting) {
            _screen->gotoAndStop("searching");
            SetupArt::translate(
                requirePart<rt::TextField>(_screen, "lookingForTitle"), "IOS_CONNECT_LOOKING_FOR_OPPONENTS");
        } else {
            _screen->gotoAndStop("noUserFound");
            SetupArt::translate(
                requirePart<rt::TextField>(_screen, "noUsersTitle"), "IOS_CONNECT_NO_USERS_FOUND_TITLE");
            SetupArt::translate(
                requirePart<rt::TextField>(_screen, "noUsersTextfield"), "IOS_CONNECT_NO_USERS_FOUND_TEXT");
        }
        return;
    }
    _screen->gotoAndStop("settingOff");
    SetupArt::translate(requirePart<rt::TextField>(_screen, "offTitle"), "IOS_CONNECT_OFF_TITLE");
    SetupArt::translate(requirePart<rt::TextField>(_screen, "offDescription"), "IOS_CONNECT_OFF_DESCRIPTION");
    SetupArt::translate(
        requirePart<rt::TextField>(_screen, "settingsButton.textfield"), "IOS_CONNECT_ADVANCED_SETTINGS_BTN");
    // Heard once a stay however often the look is set up: one tap opens the settings once.
    if (!_settingsButton) {
        _settingsButton = requirePart(_screen, "settingsButton");
        // Off the stage the button is only remembered; onArrive hooks it up on the next return.
        if (arrived())
            hearSettings();
    }
}

void IOSConnectScreen::hearSettings()
{
    std::weak_ptr<IOSConnectScreen> weak = weakSelf(this);
    hearTap(_settingsButton, [weak] {
        if (auto self = weak.lock())
            self->onSettingsbuttonClick();
    });
}

void IOSConnectScreen::hearTap(const std::shared_ptr<rt::DisplayObject>& target, std::function<void()> fn)
{
    // The handlers passed in hold the screen weakly, so a subscription does not keep the screen
    // alive.
    _subscriptions.click(target, [fn = std::move(fn)] {
        SetupArt::playClickSound();
        fn();
    });
}

void IOSConnectScreen::addButtons()
{
    _userList = rt::Sprite::create();
    _userList->setY(requirePart<rt::TextField>(_screen, "foundTitle")->y() + 50);
    _screen->addChild(_userList);
    const int count = static_cast<int>(_peers.size());
    double y = 0;
    for (int i = 0; i < count; ++i) {
        // One peer gets the single art, two get top and bottom, four get top, middle, middle,
        // bottom. The single case is tested first because index 0 would otherwise match the top
        // art.
        const char* kind = count == 1 ? "IOSConnectUserSingle"
            : i == 0                  ? "IOSConnectUserTop"
            : i == count - 1          ? "IOSConnectUserBottom"
                                      : "IOSConnectUserMiddle";
        auto row = SymbolLibrary::instance().createAs<rt::MovieClip>(kind);
        row->setY(y);
        // The height is taken before the row is filled, so names and pictures do not shift the
        // rows below.
        y += row->height();
        setupUserButton(row, i);
        _userList->addChild(row);
    }
}

void IOSConnectScreen::setupUserButton(const std::shared_ptr<rt::MovieClip>& button, int userIndex)
{
    const auto& d = _peers[static_cast<std::size_t>(userIndex)];
    // A null peer leaves its row unfilled and deaf to taps, but the row still takes its place in
    // the list and keeps the indexes aligned.
    if (!d)
        return;
    FontManager::setFormatedText(requirePart<rt::TextField>(button, "fullname"), d->getName());
    d->registerLocationTextField(requirePart<rt::TextField>(button, "location"));
    {
        auto picture = requirePart<rt::MovieClip>(button, "picture");
        PictureManager::loadOtherUserPicture(
            d->getFacebookId().value_or(""), d->getBrimId().value_or(""), UIUtils::loadPicture(70), picture, false);
        if (picture->totalFrames() >= 9)
            picture->gotoAndStop(9);
    }
    auto compatibility = requirePart<rt::MovieClip>(button, "compatibility");
    MusicCompatibilityManager::setCompatibilityNumber(d->getMusicCompatibilityNumber(), compatibility,
        requirePart<rt::TextField>(compatibility, "amount"), nullptr, 0);
    // Centres the row on the list's origin, using the width it has once its texts are set.
    button->setX(-button->width() * 0.5);
    button->setCacheAsBitmap(true);
    // Set up off the stage, the row is heard from the next arrival.
    if (arrived())
        hearUser(button, userIndex);
}

void IOSConnectScreen::hearUser(const std::shared_ptr<rt::DisplayObject>& button, int userIndex)
{
    if (userIndex >= static_cast<int>(_peers.size()) || !_peers[static_cast<std::size_t>(userIndex)])
        return;
    std::weak_ptr<IOSConnectScreen> weak = weakSelf(this);
    // The handler keeps the index, not the peer, and checks it again at the tap, because update
    // may have replaced the list with a shorter one since.
    hearTap(button, [weak, userIndex] {
        auto self = weak.lock();
        if (!self || userIndex >= static_cast<int>(self->_peers.size())
            || !self->_peers[static_cast<std::size_t>(userIndex)])
            return;
        const auto id = self->_peers[static_cast<std::size_t>(userIndex)]->getId();
        if (IScreenManager* manager = screens())
            manager->showProfileScreen(std::make_shared<ProfileId>(
                rt::Value::object({{"profileId", id ? rt::Value(*id) : rt::Value::null()}})));
    });
}

void IOSConnectScreen::update(const Peers& peers)
{
    // Stored even before the first arrival, when there is no clip yet; build then starts from the
    // latest list.
    _peers = peers;
    if (!_peers.empty())
        _waiting = false;
    if (_screen)
        setupBottom();
}

void IOSConnectScreen::back()
{
    if (IScreenManager* manager = screens())
        manager->showPreviousScreen();
}

void IOSConnectScreen::onSettingsbuttonClick()
{
    IGame* game = IGame::instance();
    auto user = game ? game->getUser() : nullptr;
    // The settings data is built from the user at the moment of the tap. Without a user or a
    // screen manager the tap only plays its sound.
    if (user && screens())
        screens()->showAdvancedSettings(std::make_shared<AdvancedSettingsData>(*user));
}

} // namespace brimble
