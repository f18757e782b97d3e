/*
 * Presents two apps in a looping, paged strip and offers a button for the one in view. changePage
 * is the centre: it moves on to the other app, keeps the strip on its inner pages and refreshes
 * the label, description and dots. The buttons act on _currentApp, so what they open matches the
 * texts last set there.
 */
#include "ui/popups/BrimFriendsExplanationToolTip.h"

#include "art/SymbolLibrary.h"
#include "core/translations/TranslationManager.h"
#include "core/util/DeviceUtil.h"
#include "platform/MobileAppsUtil.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/geom/Rectangle.h"
#include "ui/UIUtils.h"
#include "ui/generic/Screen.h"
#include "ui/screens/ScreenArt.h"
#include "ui/scroll/ScrollController.h"

namespace brimble {

namespace {

// The strip holds the two panels twice (messaging app on pages 0 and 2), so that it can loop.
constexpr double STRIP_WIDTH = 4 * BrimFriendsExplanationToolTip::PANEL_WIDTH;

} // namespace

std::shared_ptr<BrimFriendsExplanationToolTip> BrimFriendsExplanationToolTip::create()
{
    // build() runs after the shared pointer has taken ownership; inside the constructor no shared
    // pointer to the tooltip would exist yet.
    std::shared_ptr<BrimFriendsExplanationToolTip> tooltip(new BrimFriendsExplanationToolTip());
    tooltip->build();
    return tooltip;
}

BrimFriendsExplanationToolTip::~BrimFriendsExplanationToolTip()
{
    if (_scroll)
        _scroll->removeScrollControll();
}

void BrimFriendsExplanationToolTip::build()
{
    _art = SymbolLibrary::instance().createAs<rt::MovieClip>("TooltipBrimFriendsExplanation");
    addChild(_art);
    // Starting before the first entry lets the first changeCurrentApp() land on index 0.
    _currentAppIndex = -1;
    for (const char* name : {"bottomButton", "storeBtn"})
        Screen::requirePart(_art, name)
            ->addEventListener(rt::MouseEvent::CLICK, this, &BrimFriendsExplanationToolTip::onGetItNowButtonClicked);
    // Installation is looked up once, so the labels keep this answer for as long as the tooltip
    // lives.
    _hasApp = {{NATTERLY, MobileAppsUtil::hasInstalledNatterly()}, {FLICKORY, MobileAppsUtil::hasInstalledFlickory()}};
    _apps = {NATTERLY, FLICKORY};
    auto store = Screen::requirePart<rt::MovieClip>(_art, "storeBtn");
    // On any other platform the badge stays on the frame it already shows.
    if (DeviceUtil::isiOS())
        store->gotoAndStop("apple");
    else if (DeviceUtil::isAndroid())
        store->gotoAndStop("google");
    _scroll = ScrollController::create();
    _scroll->verticalScrollingEnabled = false;
    const double height = _art->height();
    // The window is one panel wide and the content four, so one page is one panel.
    _scroll->addScrollControll(Screen::requirePart(_art, "appPanels"), _art, rt::Rectangle(0, 0, PANEL_WIDTH, height),
        rt::Rectangle(0, 0, STRIP_WIDTH, height), -1);
    _scroll->pagingEnabled = true;
    _scroll->displayHorizontalScrollbar = false;
    _scroll->addEventListener(ScrollController::PAGE_CHANGE, this, &BrimFriendsExplanationToolTip::changePage);
    // No page change has happened yet, so this first call selects the first app and fills in the
    // texts.
    changePage();
}

void BrimFriendsExplanationToolTip::changeCurrentApp()
{
    ++_currentAppIndex;
    if (_currentAppIndex >= static_cast<int>(_apps.size()))
        _currentAppIndex = 0;
    _currentApp = _apps[static_cast<std::size_t>(_currentAppIndex)];
}

// Every page change shows the other app, whichever way the strip went; the strip then jumps,
// silently, to the inner copy of that page so that it can loop both ways.
void BrimFriendsExplanationToolTip::changePage()
{
    changeCurrentApp();
    // From page 1 back to 0, the strip jumps to 2, which shows the same panel with a neighbour on
    // either side; from 2 on to 3, it jumps to 1. The jump must not report a page change, because
    // each run of this method switches the app.
    if (_scroll->currentPage.x < 1)
        _scroll->setCurrentPageXY(2, _scroll->currentPage.y, false, false);
    else if (_scroll->currentPage.x > 2)
        _scroll->setCurrentPageXY(1, _scroll->currentPage.y, false, false);
    const bool natterly = _currentApp == NATTERLY;
    // An app that is not installed gets the same label whichever it is; an installed one gets its
    // own.
    const char* key = !hasCurrentApp() ? "ONE_TIME_OFFER_GET_IT_ONE_BTN"
        : natterly                     ? "CHAT_GO_TO_NATTERLY_LINK"
                                       : "GO_TO_FLICKORY";
    TranslationManager::setText(Screen::requirePart<rt::TextField>(_art, "bottomButton.textfield"), key);
    auto description = Screen::requirePart<rt::TextField>(_art, "description");
    TranslationManager::setText(description, natterly ? "APP_DESCRIPTION_NATTERLY" : "APP_DESCRIPTION_FLICKORY",
        rt::Value::null(), false, true);
    UIUtils::limitTextFieldLineCount(description, 3);
    // Frames count from 1 and the index from 0.
    Screen::requirePart<rt::MovieClip>(_art, "dots")->gotoAndStop(_currentAppIndex + 1);
}

bool BrimFriendsExplanationToolTip::hasCurrentApp() const
{
    // An app without an entry counts as not installed.
    auto at = _hasApp.find(_currentApp);
    return at != _hasApp.end() && at->second;
}

void BrimFriendsExplanationToolTip::onGetItNowButtonClicked()
{
    ScreenArt::playClick();
    // Whether the app is installed plays no part here; it only decides the button's label.
    if (_currentApp == NATTERLY)
        MobileAppsUtil::launchNatterly();
    else
        MobileAppsUtil::launchFlickory();
}

} // namespace brimble
