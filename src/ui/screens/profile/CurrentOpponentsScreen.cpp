#include "ui/screens/profile/CurrentOpponentsScreen.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/ToggleButton.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/controller/ProfileController.h"
#include "logic/vo/OpponentDetails.h"
#include "logic/vo/ProfileDetails.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/TextField.h"
#include "runtime/geom/Point.h"
#include "runtime/loop/Event.h"
#include "runtime/values/Number.h"
#include "ui/MobileUIUtils.h"
#include "ui/MusicCompatibilityManager.h"
#include "ui/PictureManager.h"
#include "ui/ScreenLayout.h"
#include "ui/UIUtils.h"
#include "ui/generic/AbstractScreen.h"
#include "ui/popups/ScreenRegistry.h"
#include "ui/screens/ScreenArt.h"
#include "ui/screens/profile/ProfileHistoryValue.h"
#include "ui/screens/profile/ProfilePageParts.h"
#include "ui/screens/profile/ProfileSorting.h"
#include "ui/scroll/ScrollController.h"

#include <algorithm>
#include <cmath>

namespace brimble {

namespace {

double stageY(const rt::DisplayObject& item)
{
    return item.localToGlobal(rt::Point(0, item.y())).y;
}

} // namespace

std::shared_ptr<CurrentOpponentsScreen> CurrentOpponentsScreen::create()
{
    return std::shared_ptr<CurrentOpponentsScreen>(new CurrentOpponentsScreen());
}

const rt::ClassInfo& CurrentOpponentsScreen::classInfo() const
{
    static const rt::ClassInfo& info = AbstractScreen::registerScreenClass(
        ScreenRegistry::instance().CurrentOpponentsScreen.qualifiedName, [] { return create(); });
    return info;
}

void CurrentOpponentsScreen::registerScreen(ScreenRegistry& registry)
{
    AbstractScreen::registerScreenClass(registry.CurrentOpponentsScreen.qualifiedName, [] { return create(); });
    auto& slot = registry.CurrentOpponentsScreen;
    slot.factory = [] { return create(); };
    slot.setProfileDetails = [](rt::DisplayObject& screen, const std::shared_ptr<ProfileDetails>& details) {
        if (auto* self = dynamic_cast<CurrentOpponentsScreen*>(&screen))
            self->setProfileDetails(details);
    };
    slot.update = [](rt::DisplayObject& screen, const rt::Value& data) {
        if (auto* self = dynamic_cast<CurrentOpponentsScreen*>(&screen))
            self->update(data);
    };
}

void CurrentOpponentsScreen::setProfileDetails(const std::shared_ptr<ProfileDetails>& profileDetails)
{
    _profileDetails = profileDetails;
}

void CurrentOpponentsScreen::update(const rt::Value& data)
{
    _opponentDetailsList = data;
    if (_content)
        render();
}

rt::Value CurrentOpponentsScreen::getData()
{
    rt::Value data = rt::Value::newObject();
    data.set("profile", ProfileHistoryValue::of(_profileDetails));
    data.set("opponentsInfo", _opponentDetailsList);
    data.set("scrollPosition", _scrollController ? _scrollController->scrollPosition().y : 0.0);
    data.set("currentState", _currentState.empty() ? rt::Value::null() : rt::Value(_currentState));
    return data;
}

void CurrentOpponentsScreen::renderWithData(const rt::Value& data)
{
    _profileDetails = ProfileHistoryValue::detailsIn(data.get("profile"));
    _opponentDetailsList = data.get("opponentsInfo");
    double position = data.get("scrollPosition").toNumber();
    _previousScrollPosition = std::isfinite(position) ? position : 0;
    rt::Value state = data.get("currentState");
    _currentState = state.isString() ? state.asString() : std::string();
}

void CurrentOpponentsScreen::onArrive()
{
    std::weak_ptr<CurrentOpponentsScreen> weak
        = std::static_pointer_cast<CurrentOpponentsScreen>(sharedDisplayObject());
    if (!_alreadyDrawn) {
        if (_currentState.empty())
            _currentState = ONLINE_STATE;
        auto page = ProfilePageParts::addPage(*this, "CURRENT_OPPONENTS_LABEL", false);
        _header = page.header;
        _scrollableContent = page.scrollableContent;
        requirePart(_header, "backButton")->addEventListener(rt::MouseEvent::CLICK, weak, [weak](rt::Event&) {
            if (auto s = weak.lock())
                s->back();
        });
        _contentTop = SymbolLibrary::instance().createAs<rt::MovieClip>("ProfileTopBar");
        _scrollableContent->addChild(_contentTop);
        _contentTop->setX(UIUtils::DEFAULT_WIDTH / 2);
        _contentTop->setY(10);
        setupContent();
        _alreadyDrawn = true;
        _header->setCacheAsBitmap(true);
    }
    setupScrollController();
    ProfilePageParts::showPage(
        _subscriptions, [this] { back(); }, "Show Profile Opponents");
}

void CurrentOpponentsScreen::setupContent()
{
    _content = rt::Sprite::create();
    _content->setX(_contentTop->x() - _contentTop->width() / 2 + 1);
    // The list panel tucks 12 units under the tab bar, so that their edges join.
    ScreenLayout::stackDown({_contentTop.get(), _content.get()}, _contentTop->y(), -12, ScreenLayout::StackBy::Origin);
    _scrollableContent->addChild(_content);
    std::weak_ptr<CurrentOpponentsScreen> weak
        = std::static_pointer_cast<CurrentOpponentsScreen>(sharedDisplayObject());
    struct Tab {
        const char* name;
        const char* state;
        const char* key;
    } tabs[] {{"firstTab", ONLINE_STATE, "ONLINE_TAB"}, {"middleTab", NAME_STATE, "NAME_TAB"},
        {"lastTab", MUSIC_COMPATIBILITY_STATE, "MUSIC_COMP_TAB"}};
    for (const auto& tab : tabs) {
        auto button = requirePart<ToggleButton>(_contentTop, tab.name);
        const char* state = tab.state;
        button->addEventListener(rt::MouseEvent::CLICK, weak, [weak, state](rt::Event&) {
            if (auto s = weak.lock())
                s->selectTab(state);
        });
        button->setMouseChildren(false);
        auto description = requirePart<rt::TextField>(button, "description");
        TranslationManager::setText(description, tab.key, rt::Value::null(), false, false);
        UIUtils::setNumberOfLinesToSpaces(description);
    }
    _contentTop->setCacheAsBitmap(true);
    render();
}

void CurrentOpponentsScreen::selectTab(const char* state)
{
    ScreenArt::playClick();
    _currentState = state;
    render();
}

void CurrentOpponentsScreen::render()
{
    renderTabs();
    renderForState(getSortedLists());
}

void CurrentOpponentsScreen::renderTabs()
{
    auto tab = [this](const char* name) { return requirePart<ToggleButton>(_contentTop, name); };
    for (const char* name : {"middleTab", "firstTab", "lastTab"})
        tab(name)->unselect();
    const char* selected = _currentState == ONLINE_STATE ? "firstTab"
        : _currentState == NAME_STATE                    ? "middleTab"
        : _currentState == MUSIC_COMPATIBILITY_STATE     ? "lastTab"
                                                         : nullptr;
    if (selected)
        tab(selected)->select();
}

std::vector<std::shared_ptr<OpponentDetails>> CurrentOpponentsScreen::getSortedLists()
{
    if (!_profileDetails)
        return {};
    auto& list = _profileDetails->opponents();
    if (_currentState == ONLINE_STATE)
        ProfileSorting::sortByOnlineActivity(list, _opponentDetailsList);
    else if (_currentState == MUSIC_COMPATIBILITY_STATE)
        ProfileSorting::sortByMusicCompatibility(list, _opponentDetailsList);
    else if (_currentState == NAME_STATE)
        ProfileSorting::sortByName(list);
    return list;
}

void CurrentOpponentsScreen::renderForState(const std::vector<std::shared_ptr<OpponentDetails>>& list)
{
    _content->removeChildren();
    const int n = static_cast<int>(list.size());
    auto background = rt::Shape::create();
    background->graphics().lineStyle(3, 0x9CB4BF, 1, false, "normal", {}, {}, 3);
    background->graphics().beginFill(0xECF3F6, 1);
    background->graphics().drawRoundRectComplex(0, 0, 606, n * ROW_HEIGHT, 0, 0, 15, 15);
    background->graphics().endFill();
    background->setCacheAsBitmap(true);
    _content->addChild(background);
    _cells.clear();
    _cellOpponents.clear();
    for (int i = 0; i < n; ++i) {
        auto row = SymbolLibrary::instance().createAs<rt::MovieClip>("ProfileCurrentOpponentItem");
        setupItem(row, list[static_cast<std::size_t>(i)]);
        row->setX(5);
        row->setY(ROW_HEIGHT * i);
        _content->addChild(row);
        const double at = ROW_HEIGHT * (i + 1);
        if (_content->height() - 5 > at) {
            for (auto [color, offset] : {std::pair<std::uint32_t, double> {0x99B1BD, 0}, {0xFFFFFF, 1}}) {
                auto line = rt::Shape::create();
                line->graphics().lineStyle(2, color);
                line->graphics().moveTo(0, 0);
                line->graphics().lineTo(603, 0);
                line->setX(1);
                line->setY(at + offset);
                line->setCacheAsBitmap(true);
                _content->addChild(line);
            }
        }
        _cells.push_back(row);
        _cellOpponents.push_back(list[static_cast<std::size_t>(i)]);
        if (_cellHeight == 0)
            _cellHeight = rt::toInt32(row->height());
    }
}

void CurrentOpponentsScreen::setupItem(
    const std::shared_ptr<rt::MovieClip>& item, const std::shared_ptr<OpponentDetails>& opponent)
{
    if (!opponent)
        return;
    FontManager::setFormatedText(requirePart<rt::TextField>(item, "opponentName"), opponent->getName().value_or(""));
    opponent->registerLocationTextField(requirePart<rt::TextField>(item, "location"));
    auto status = requirePart<rt::MovieClip>(item, "status");
    auto meter = requirePart<rt::MovieClip>(item, "musicCompatibility");
    const auto& id = opponent->getOpponentId();
    if (_opponentDetailsList.isObject() && id && _opponentDetailsList.hasOwn(*id)) {
        rt::Value entry = _opponentDetailsList.get(*id);
        status->gotoAndStop(entry.get("online").strictEquals(rt::Value(true)) ? "online" : "offline");
        // Shown rounded, at most 100; a compatibility that is no number shows 0.
        int shown = std::min(rt::Value(entry.get("musicCompatibility").toNumber() + 0.5).toInt32(), 100);
        meter->setVisible(true);
        MusicCompatibilityManager::setCompatibilityNumber(shown, meter, requirePart<rt::TextField>(meter, "amount"));
    } else {
        status->gotoAndStop("offline");
        meter->setVisible(false);
    }
    std::weak_ptr<CurrentOpponentsScreen> weak
        = std::static_pointer_cast<CurrentOpponentsScreen>(sharedDisplayObject());
    item->addEventListener(rt::MouseEvent::CLICK, weak, [weak](rt::Event& event) {
        if (auto s = weak.lock())
            s->click(event);
    });
    item->addEventListener(rt::MouseEvent::MOUSE_DOWN, weak, [weak](rt::Event& event) {
        if (auto s = weak.lock())
            s->onMouseDown(event);
    });
    item->setMouseChildren(false);
    auto frame = requirePart<rt::MovieClip>(item, "picture");
    frame->gotoAndStop(8);
    PictureManager::loadOtherUserPicture(
        opponent->getFacebookId().value_or(""), opponent->getOpponentBrimId().value_or(""),
        [](const std::shared_ptr<rt::BitmapData>& data, const std::shared_ptr<rt::DisplayObject>& container) {
            ProfilePageParts::addPhoto(data, container, 70);
        },
        requirePart<rt::MovieClip>(frame, "picture"), false);
    item->setCacheAsBitmap(true);
}

void CurrentOpponentsScreen::setupScrollController()
{
    _scrollController = ScrollController::create();
    MobileUIUtils::setupVerticalScrollController(_scrollController, _scrollableContent,
        std::static_pointer_cast<rt::DisplayObjectContainer>(sharedDisplayObject()), _header->height());
    if (_previousScrollPosition != 0) {
        _scrollController->scrollToXY(0, _previousScrollPosition, false);
        _previousScrollPosition = 0;
    }
    std::weak_ptr<CurrentOpponentsScreen> weak
        = std::static_pointer_cast<CurrentOpponentsScreen>(sharedDisplayObject());
    removeEventListener(_frameListener);
    _frameListener = addEventListener(rt::Event::ENTER_FRAME, weak, [weak] {
        if (auto s = weak.lock())
            s->updateVisibleCells();
    });
}

std::pair<int, int> CurrentOpponentsScreen::visibleRows(double top, double bottom, int cellHeight, int count)
{
    if (count <= 0 || cellHeight <= 0)
        return {0, -1};
    auto clampIndex = [count](double v) { return std::min(std::max(0, rt::toInt32(v)), count - 1); };
    int first = clampIndex(std::floor(top / cellHeight) - VISIBLE_CELLS_INTERVAL_MARGIN);
    int last = clampIndex(std::floor(bottom / cellHeight) + VISIBLE_CELLS_INTERVAL_MARGIN);
    return {first, last};
}

// A list without rows, or rows that measure nothing, has nothing to show or hide.
void CurrentOpponentsScreen::updateVisibleCells()
{
    if (!_scrollableContent || !_content || !_scrollController || _cells.empty() || _cellHeight == 0)
        return;
    rt::Rectangle bounds = _content->getBounds(_scrollableContent.get());
    double y = _scrollController->scrollPosition().y;
    double h = _scrollableContent->scrollRect() ? _scrollableContent->scrollRect()->height : 0;
    double top = std::trunc(y - bounds.top());
    double bottom = std::trunc(y + h - bounds.top());
    auto [first, last] = visibleRows(top, bottom, _cellHeight, static_cast<int>(_cells.size()));
    for (int i = 0; i < static_cast<int>(_cells.size()); ++i)
        _cells[static_cast<std::size_t>(i)]->setVisible(i >= first && i <= last);
}

void CurrentOpponentsScreen::onMouseDown(rt::Event& event)
{
    auto* row = dynamic_cast<rt::DisplayObject*>(event.currentTarget());
    if (!row)
        return;
    _currentMouseDownItem = row;
    _currentMouseDownItemPositionOnMouseDown = rt::toInt32(stageY(*row));
}

void CurrentOpponentsScreen::click(rt::Event& event)
{
    auto* row = dynamic_cast<rt::DisplayObject*>(event.currentTarget());
    if (!row)
        return;
    bool dragged = row == _currentMouseDownItem
        && std::abs(rt::toInt32(stageY(*row) - _currentMouseDownItemPositionOnMouseDown)) >= 11;
    _currentMouseDownItem = nullptr;
    if (dragged)
        return;
    ScreenArt::playClick();
    for (std::size_t i = 0; i < _cells.size(); ++i) {
        if (_cells[i].get() == row && _cellOpponents[i] && _cellOpponents[i]->getOpponentId()) {
            if (ProfileController* profiles = ProfileController::instance())
                profiles->showProfileFromId(*_cellOpponents[i]->getOpponentId());
            return;
        }
    }
}

void CurrentOpponentsScreen::back()
{
    ScreenArt::playClick();
    if (IGame* game = IGame::instance(); game && game->screenManager())
        game->screenManager()->showPreviousScreen();
}

void CurrentOpponentsScreen::onLeave()
{
    if (_scrollController) {
        _scrollController->removeScrollControll();
        _scrollController = nullptr;
    }
    removeEventListener(_frameListener);
    _frameListener = 0;
}

} // namespace brimble
