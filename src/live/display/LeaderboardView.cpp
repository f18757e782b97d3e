#include "live/display/LeaderboardView.h"

#include "live/display/LeaderboardEntryView.h"
#include "live/display/LiveArt.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Sprite.h"
#include "runtime/loop/Timer.h"
#include "ui/UIUtils.h"
#include "ui/scroll/ScrollController.h"

#include <algorithm>
#include <cmath>

namespace brimble {

// One row of the list: what the controller fills. Its art comes and goes as it scrolls.
class LeaderboardView::Row : public ILeaderboardEntryView {
public:
    Row(LeaderboardView& list, std::size_t index)
        : _list(list)
        , _index(index)
    {
    }

    std::shared_ptr<rt::Sprite> sprite() override { return art().sprite(); }
    std::shared_ptr<rt::TextField> rewardTextField() override { return art().rewardTextField(); }
    std::shared_ptr<rt::TextField> nameTextField() override { return art().nameTextField(); }
    std::shared_ptr<rt::TextField> scoreTextField() override { return art().scoreTextField(); }
    void setLevel(std::int32_t level) override { art().setLevel(level); }
    void setUserId(const std::string& id) override { art().setUserId(id); }
    void resetRewardTextField() override { art().resetRewardTextField(); }
    void setUserBadge(const std::shared_ptr<LiveEventBadge>& badge) override { art().setUserBadge(badge); }
    // Kept by the row: a refill where the rank earns nothing leaves the badge the row showed.
    void setRewardBadge(const std::shared_ptr<LiveEventBadge>& badge) override
    {
        _rewardBadge = badge;
        if (_art)
            _art->setRewardBadge(badge);
    }
    void fillWith(std::function<void(ILeaderboardEntryView&)> fill) override
    {
        _fill = std::move(fill);
        if (_art && _fill)
            _fill(*this);
    }

    std::size_t index() const { return _index; }
    bool shown() const { return _art != nullptr; }
    bool refillable() const { return static_cast<bool>(_fill); }

    // Takes art and writes it as this row.
    void take(std::unique_ptr<LeaderboardEntryView> art)
    {
        _art = std::move(art);
        _art->setRewardBadge(_rewardBadge);
        if (_fill)
            _fill(*this);
    }
    std::unique_ptr<LeaderboardEntryView> giveBack() { return std::move(_art); }

    LeaderboardEntryView& art() { return _art ? *_art : _list.show(*this); }

private:
    LeaderboardView& _list;
    std::size_t _index;
    std::unique_ptr<LeaderboardEntryView> _art;
    std::function<void(ILeaderboardEntryView&)> _fill;
    std::shared_ptr<LiveEventBadge> _rewardBadge;
};

LeaderboardView::LeaderboardView(
    std::shared_ptr<rt::DisplayObjectContainer> parent, std::shared_ptr<rt::DisplayObject> container)
    : _parent(std::move(parent))
    , _bg(std::move(container))
{
    if (_bg) {
        // The list reaches down to the bottom of the stage, whatever the art's own height.
        const rt::Point top = _bg->localToGlobal(rt::Point(0, 0));
        const double height = UIUtils::stageHeight - top.y;
        if (height > 0) {
            const double scale = _bg->parent()
                ? _bg->parent()->localToGlobal(rt::Point(0, 1)).y - _bg->parent()->localToGlobal(rt::Point(0, 0)).y
                : 1;
            _bg->setHeight(scale > 0 ? height / scale : height);
        }
    }
    _scrollContainer = rt::Sprite::create();
    if (_parent)
        _parent->addChild(_scrollContainer);
    _scrollContainer->setY(_bg ? _bg->y() : 0);
    setupScrollController();
}

LeaderboardView::~LeaderboardView()
{
    _scrolling.release();
    if (_scrollController)
        _scrollController->removeScrollControll();
}

std::vector<ILeaderboardEntryView*> LeaderboardView::getEntrySprites(int numEntries)
{
    const std::size_t wanted = numEntries > 0 ? static_cast<std::size_t>(numEntries) : 0;
    while (_entryViews.size() > wanted) {
        hide(*_entryViews.back());
        _entryViews.pop_back();
    }
    _entryViews.reserve(wanted);
    while (_entryViews.size() < wanted)
        _entryViews.push_back(std::make_unique<Row>(*this, _entryViews.size()));
    redraw();
    std::vector<ILeaderboardEntryView*> rows;
    rows.reserve(_entryViews.size());
    for (auto& row : _entryViews)
        rows.push_back(row.get());
    return rows;
}

LeaderboardEntryView& LeaderboardView::show(Row& row)
{
    std::unique_ptr<LeaderboardEntryView> art;
    if (!_spare.empty()) {
        art = std::move(_spare.back());
        _spare.pop_back();
    } else {
        auto sprite = std::dynamic_pointer_cast<rt::Sprite>(LiveArt::create("LeaderboardElementSprite"));
        if (!sprite)
            sprite = rt::Sprite::create();
        art = std::make_unique<LeaderboardEntryView>(sprite);
    }
    auto sprite = art->sprite();
    sprite->setX(ROW_X);
    sprite->setY(FIRST_ROW_Y + ROW_PITCH * static_cast<double>(row.index()));
    // The rows stand in the container in their order, as a list built whole stacks them.
    auto at = std::lower_bound(
        _shown.begin(), _shown.end(), row.index(), [](const Row* r, std::size_t i) { return r->index() < i; });
    _scrollContainer->addChildAt(sprite, static_cast<int>(at - _shown.begin()));
    _shown.insert(at, &row);
    row.take(std::move(art));
    return row.art();
}

void LeaderboardView::hide(Row& row)
{
    if (!row.shown())
        return;
    std::erase(_shown, &row);
    auto art = row.giveBack();
    UIUtils::removeFromParent(art->sprite());
    _spare.push_back(std::move(art));
}

void LeaderboardView::redraw()
{
    const std::size_t count = _entryViews.size();
    // The list area as scrolled, in the rows' own units; a list not scrolled shows from its top.
    double top = 0;
    double height = getHeight();
    if (_scrollController)
        top = _scrollController->scrollPosition().y;
    if (const auto& window = _scrollContainer->scrollRect())
        height = window->height;
    const double from = top - MARGIN_ROWS * ROW_PITCH - FIRST_ROW_Y;
    const double to = top + height + MARGIN_ROWS * ROW_PITCH - FIRST_ROW_Y;
    // Row i owns the band of one pitch from its top: the rows whose bands meet the window.
    std::size_t first = count, last = 0;
    if (count > 0 && to >= 0 && from < ROW_PITCH * static_cast<double>(count)) {
        first = from <= 0 ? 0 : static_cast<std::size_t>(std::floor(from / ROW_PITCH));
        last = std::min(count - 1, static_cast<std::size_t>(std::floor(to / ROW_PITCH)));
    }
    for (Row* row : std::vector<Row*>(_shown)) {
        if ((row->index() < first || row->index() > last) && row->refillable())
            hide(*row);
    }
    for (std::size_t i = first; i <= last && i < count; ++i) {
        if (!_entryViews[i]->shown())
            show(*_entryViews[i]);
    }
}

void LeaderboardView::setupScrollController()
{
    _scrolling.release();
    if (_scrollController)
        _scrollController->removeScrollControll();
    // The scroller measures the content as it takes it: the first and the last rows show for
    // it, so that it finds the whole list's extent; the next redraw lets them go where they
    // lie out of view.
    if (!_entryViews.empty()) {
        if (!_entryViews.front()->shown())
            show(*_entryViews.front());
        if (!_entryViews.back()->shown())
            show(*_entryViews.back());
    }
    _scrollController = ScrollController::create();
    std::optional<rt::Rectangle> viewport;
    if (_bg && _parent)
        viewport = _bg->getBounds(_parent.get());
    _scrollController->addScrollControll(_scrollContainer, _parent, viewport, std::nullopt, -1);
    _scrollController->horizontalScrollingEnabled = false;
    _scrolling.listen(_scrollController, ScrollController::SCROLL_POSITION_CHANGE, [this] { redraw(); });
    redraw();
}

void LeaderboardView::removeScrollControl()
{
    _scrolling.release();
    if (_scrollController) {
        _scrollController->removeScrollControll();
        // Its bars are gone with it: the delay before they would have faded has nothing to end.
        _scrollController->scrollBarFadeOutTimer()->stop();
    }
    // Nobody sees the list until it is set up again: a screen kept in the history holds no
    // rows' display objects, which every frame's pass over the display list would visit.
    for (Row* row : std::vector<Row*>(_shown)) {
        if (row->refillable())
            hide(*row);
    }
    _spare.clear();
}

double LeaderboardView::getHeight() const
{
    return _bg ? _bg->height() : 0;
}

void LeaderboardView::scrollToY(double y)
{
    if (_scrollController)
        _scrollController->scrollTo(rt::Point(0, y), false);
    redraw();
}

std::vector<std::size_t> LeaderboardView::shownRows() const
{
    std::vector<std::size_t> indexes;
    indexes.reserve(_shown.size());
    for (const Row* row : _shown)
        indexes.push_back(row->index());
    return indexes;
}

std::size_t LeaderboardView::rowArtCount() const
{
    return _shown.size() + _spare.size();
}

} // namespace brimble
