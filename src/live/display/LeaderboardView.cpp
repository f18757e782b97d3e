#include "live/display/LeaderboardView.h"

#include "live/display/LeaderboardEntryView.h"
#include "live/display/LiveArt.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Sprite.h"
#include "ui/UIUtils.h"
#include "ui/scroll/ScrollController.h"

namespace brimble {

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
    removeScrollControl();
}

std::vector<ILeaderboardEntryView*> LeaderboardView::getEntrySprites(int numEntries)
{
    const std::size_t wanted = numEntries > 0 ? static_cast<std::size_t>(numEntries) : 0;
    while (_entryViews.size() < wanted)
        addEntrySprite();
    while (_entryViews.size() > wanted)
        removeEntrySprite();
    std::vector<ILeaderboardEntryView*> rows;
    for (auto& view : _entryViews)
        rows.push_back(view.get());
    return rows;
}

void LeaderboardView::addEntrySprite()
{
    auto row = std::dynamic_pointer_cast<rt::Sprite>(LiveArt::create("LeaderboardElementSprite"));
    if (!row)
        row = rt::Sprite::create();
    _scrollContainer->addChild(row);
    row->setX(ROW_X);
    row->setY(FIRST_ROW_Y + ROW_PITCH * static_cast<double>(_entryViews.size()));
    _entryViews.push_back(std::make_unique<LeaderboardEntryView>(row));
}

void LeaderboardView::removeEntrySprite()
{
    auto row = _entryViews.back()->sprite();
    _entryViews.pop_back();
    if (row && row->parent())
        row->parent()->removeChild(row);
}

void LeaderboardView::setupScrollController()
{
    if (_scrollController)
        _scrollController->removeScrollControll();
    _scrollController = ScrollController::create();
    std::optional<rt::Rectangle> viewport;
    if (_bg && _parent)
        viewport = _bg->getBounds(_parent.get());
    _scrollController->addScrollControll(_scrollContainer, _parent, viewport, std::nullopt, -1);
    _scrollController->horizontalScrollingEnabled = false;
}

void LeaderboardView::removeScrollControl()
{
    if (_scrollController)
        _scrollController->removeScrollControll();
}

double LeaderboardView::getHeight() const
{
    return _bg ? _bg->height() : 0;
}

void LeaderboardView::scrollToY(double y)
{
    if (_scrollController)
        _scrollController->scrollTo(rt::Point(0, y), false);
}

} // namespace brimble
