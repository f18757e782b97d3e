#include "ui/screens/profile/CurrentOpponentsScreen.h"

#include "art/SymbolLibrary.h"
#include "core/seams/ScreenDeclaration.h"
#include "core/seams/ScreenRegistry.h"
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
#include "ui/MusicCompatibilityManager.h"
#include "ui/PictureManager.h"
#include "ui/UIUtils.h"
#include "ui/generic/AbstractScreen.h"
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

CurrentOpponentsScreen::CurrentOpponentsScreen()
    : ProfileTabbedPage("Show Profile Opponents",
        {{"firstTab", ONLINE_STATE, "ONLINE_TAB"}, {"middleTab", NAME_STATE, "NAME_TAB"},
            {"lastTab", MUSIC_COMPATIBILITY_STATE, "MUSIC_COMP_TAB"}})
{
    followScrollingEachFrame([this] { updateVisibleCells(); });
}

std::shared_ptr<CurrentOpponentsScreen> CurrentOpponentsScreen::create()
{
    return std::shared_ptr<CurrentOpponentsScreen>(new CurrentOpponentsScreen());
}

const rt::ClassInfo& CurrentOpponentsScreen::classInfo() const
{
    static const rt::ClassInfo& info = declareScreenClass(
        ScreenRegistry::instance().CurrentOpponentsScreen.qualifiedName, nullptr, [] { return create(); });
    return info;
}

void CurrentOpponentsScreen::registerScreen(ScreenRegistry& registry)
{
    declareScreenClass(registry.CurrentOpponentsScreen.qualifiedName, nullptr, [] { return create(); });
    auto& slot = registry.CurrentOpponentsScreen;
    slot.factory = [] { return create(); };
    slot.setProfileDetails = [](rt::DisplayObject& screen, const std::shared_ptr<ProfileDetails>& details) {
        if (auto* self = dynamic_cast<CurrentOpponentsScreen*>(&screen))
            self->setProfileDetails(details);
    };
    slot.update = [](rt::DisplayObject& screen, const OpponentActivity::ById& activities) {
        if (auto* self = dynamic_cast<CurrentOpponentsScreen*>(&screen))
            self->update(activities);
    };
}

void CurrentOpponentsScreen::setProfileDetails(const std::shared_ptr<ProfileDetails>& profileDetails)
{
    _profileDetails = profileDetails;
}

void CurrentOpponentsScreen::update(const OpponentActivity::ById& activities)
{
    _activities = activities;
    if (_content)
        render();
}

rt::Value CurrentOpponentsScreen::getData()
{
    rt::Value data = rt::Value::newObject();
    data.set("profile", ProfileHistoryValue::of(_profileDetails));
    data.set("opponentsInfo", OpponentActivity::mapToValue(_activities));
    data.set("scrollPosition", _scrollController ? _scrollController->scrollPosition().y : 0.0);
    data.set("currentState", _currentState.empty() ? rt::Value::null() : rt::Value(_currentState));
    return data;
}

void CurrentOpponentsScreen::renderWithData(const rt::Value& data)
{
    _profileDetails = ProfileHistoryValue::detailsIn(data.get("profile"));
    _activities = OpponentActivity::mapFromValue(data.get("opponentsInfo"), "CurrentOpponentsScreen");
    double position = data.get("scrollPosition").toNumber();
    _previousScrollPosition = std::isfinite(position) ? position : 0;
    rt::Value state = data.get("currentState");
    _currentState = state.isString() ? state.asString() : std::string();
}

void CurrentOpponentsScreen::build()
{
    if (_currentState.empty())
        _currentState = ONLINE_STATE;
    addPage("CURRENT_OPPONENTS_LABEL");
    // The list panel tucks 12 units under the tab bar, so that their edges join.
    addTabBar("ProfileTopBar", 10, 1, -12);
    _contentTop->setCacheAsBitmap(true);
    render();
    _header->setCacheAsBitmap(true);
}

void CurrentOpponentsScreen::labelTab(const std::shared_ptr<rt::MovieClip>& tab, const char* labelKey)
{
    auto description = requirePart<rt::TextField>(tab, "description");
    TranslationManager::setText(description, labelKey, rt::Value::null(), false, false);
    UIUtils::setNumberOfLinesToSpaces(description);
}

void CurrentOpponentsScreen::render()
{
    renderTabs();
    renderForState(getSortedLists());
}

std::vector<std::shared_ptr<OpponentDetails>> CurrentOpponentsScreen::getSortedLists()
{
    if (!_profileDetails)
        return {};
    auto& list = _profileDetails->opponents();
    if (_currentState == ONLINE_STATE)
        ProfileSorting::sortByOnlineActivity(list, _activities);
    else if (_currentState == MUSIC_COMPATIBILITY_STATE)
        ProfileSorting::sortByMusicCompatibility(list, _activities);
    else if (_currentState == NAME_STATE)
        ProfileSorting::sortByName(list);
    return list;
}

void CurrentOpponentsScreen::renderForState(const std::vector<std::shared_ptr<OpponentDetails>>& list)
{
    _content->removeChildren();
    const int n = static_cast<int>(list.size());
    _content->addChild(ProfilePageParts::listBackground(n, ROW_HEIGHT));
    _cells.clear();
    _cellOpponents.clear();
    for (int i = 0; i < n; ++i) {
        auto row = SymbolLibrary::instance().createAs<rt::MovieClip>("ProfileCurrentOpponentItem");
        setupItem(row, list[static_cast<std::size_t>(i)]);
        row->setX(5);
        row->setY(ROW_HEIGHT * i);
        _content->addChild(row);
        ProfilePageParts::addSeparators(*_content, ROW_HEIGHT * (i + 1));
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
    auto activity = id ? _activities.find(*id) : _activities.end();
    if (activity != _activities.end()) {
        status->gotoAndStop(activity->second.online ? "online" : "offline");
        // Shown rounded, at most 100.
        int shown = std::min(rt::Value(activity->second.musicCompatibility + 0.5).toInt32(), 100);
        meter->setVisible(true);
        MusicCompatibilityManager::setCompatibilityNumber(shown, meter, requirePart<rt::TextField>(meter, "amount"));
    } else {
        status->gotoAndStop("offline");
        meter->setVisible(false);
    }
    listenToRow(item);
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

void CurrentOpponentsScreen::onRowPressed(rt::Event& event)
{
    auto* row = dynamic_cast<rt::DisplayObject*>(event.currentTarget());
    if (!row)
        return;
    _currentMouseDownItem = row;
    _currentMouseDownItemPositionOnMouseDown = rt::toInt32(stageY(*row));
}

void CurrentOpponentsScreen::onRowClicked(rt::Event& event)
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

} // namespace brimble
