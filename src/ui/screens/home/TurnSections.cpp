#include "ui/screens/home/PvpListScreen.h"

#include "art/widgets/PvpListElement.h"
#include "core/seams/IGame.h"
#include "core/translations/TranslationManager.h"
#include "logic/pvp/PvPStatus.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/values/Number.h"
#include "ui/UIUtils.h"
#include "ui/screens/home/PvpListScreenArt.h"
#include "ui/screens/home/PvpListScreenCarousel.h"
#include "ui/scroll/ScrollController.h"

#include <algorithm>
#include <cmath>

// The home screen split by turn: the games the player plays next, those waiting for the opponent,
// and the suggested friends between or after them; only rows near the viewport are made.
namespace brimble {

using namespace pvplist;

namespace {

// The space between the turn sections and the suggested friends.
constexpr double TURN_SECTION_GAP = 10;
// The art's row is this much taller than the whole step the sections place rows by: the viewport
// test allows for it once a row.
constexpr double ROW_HEIGHT_REMAINDER = 0.5454545;

} // namespace

void PvpListScreen::updateLayoutNewSuggestedFriends()
{
    layoutHeader();
    const bool middle = IGame::instance() && IGame::instance()->isTestEnabled("newSuggestedFriendsMiddle");
    for (std::string_view name : {"myGamesTop", "myGamesBottom", "createGameBottom"})
        requirePart(_pvpContent, name)->setVisible(false);
    const double listTop = ScreenLayout::stackDown(
        {_carousel.get(), _createGameBtn.get()}, _carousel->y(), SECTION_GAP, ScreenLayout::StackBy::Origin);
    detachList();
    _pvpListElementContainer = rt::Sprite::create();
    _pvpContent->addChild(_pvpListElementContainer);
    _pvpListElementContainer->setY(listTop);
    returnCells();
    returnRealisedRows();
    listDefinitions.clear();
    auto yourTurn = createPvPListYourTurn();
    _pvpListElementContainer->addChild(yourTurn);
    if (_suggestedFriends && !recreateSuggestedFriends) {
        if (_suggestedFriends->parent() != _pvpListElementContainer)
            _pvpListElementContainer->addChild(_suggestedFriends);
    } else {
        if (_suggestedFriends)
            UIUtils::removeFromParent(_suggestedFriends);
        _suggestedFriends = createSuggestedFriendsArea();
        _pvpListElementContainer->addChild(_suggestedFriends);
        suggestedFriendsHeight = _suggestedFriends->height();
        if (_suggestedFriendContainer && _suggestedFriendScrollArea) {
            _suggestedFriends->setX(-(UIUtils::DEFAULT_WIDTH - _createGameBtn->width()) * 0.5);
            if (friendScroll)
                friendScroll->removeScrollControll();
            friendScroll = ScrollController::create();
            friendScroll->displayName = "Horizontal";
            friendScroll->horizontalScrollingEnabled = true;
            friendScroll->verticalScrollingEnabled = false;
            friendScroll->displayHorizontalScrollbar = false;
            friendScroll->displayVerticalScrollbar = false;
            friendScroll->addPartnerScroller(_scrollController);
            _scrollController->addPartnerScroller(friendScroll);
            _scrollController->lockPartnerThreshold = 70;
            friendScroll->lockPartnerThreshold = 20;
            rt::Rectangle content = _suggestedFriendScrollArea->getBounds(_suggestedFriendScrollArea.get());
            content.width += friendStripEndMargin();
            rt::Rectangle viewport = _suggestedFriendContainer->getBounds(_pvpContent.get());
            viewport.x = 0;
            viewport.width = UIUtils::DEFAULT_WIDTH;
            friendScroll->addScrollControll(
                _suggestedFriendScrollArea, _suggestedFriendContainer, viewport, content, 1);
        }
    }
    auto theirTurn = createPvPListTheirTurn();
    _pvpListElementContainer->addChild(theirTurn);
    if (middle) {
        ScreenLayout::stackDown(
            {yourTurn.get(), _suggestedFriends.get()}, yourTurn->y(), TURN_SECTION_GAP, ScreenLayout::StackBy::Origin);
        // The friends' strip is as tall as it was made: the pictures it loads later add no height.
        theirTurn->setY(_suggestedFriends->y() + suggestedFriendsHeight + TURN_SECTION_GAP);
    } else {
        ScreenLayout::stackDown({yourTurn.get(), theirTurn.get(), _suggestedFriends.get()}, yourTurn->y(),
            TURN_SECTION_GAP, ScreenLayout::StackBy::Origin);
    }
    if (!pvpStatusArray()) {
        for (const auto& piece : {_suggestedFriends, std::shared_ptr<rt::DisplayObject>(_carousel),
                 std::shared_ptr<rt::DisplayObject>(_pvpListElementContainer),
                 std::shared_ptr<rt::DisplayObject>(_createGameBtn)})
            piece->setVisible(false);
    }
    updateScrollingContentRect(false);
    setupOnlineStatus();
}

std::shared_ptr<rt::Sprite> PvpListScreen::createPvPListByTurn(bool yours)
{
    auto section = rt::Sprite::create();
    auto heading = symbol("BestMatchPlaylistTop");
    auto band = rt::Shape::create();
    section->addChild(heading);
    section->addChild(band);
    if (_pvpCellHeight == 0) {
        auto row = popListElement();
        if (row && row->middleBg)
            _pvpCellHeight = rt::toInt32(row->middleBg->height());
        pushListElement(row);
    }
    double y = heading->height();
    int count = 0;
    ListElementDefinition* last = nullptr;
    if (const auto* entries = pvpStatusArray()) {
        for (const auto& entry : *entries) {
            if (!entry || entry->getIsUserTurn() != yours)
                continue;
            auto definition = std::make_unique<ListElementDefinition>();
            definition->pvpStatus = entry;
            definition->top = y;
            definition->bottom = y + _pvpCellHeight;
            definition->container = section;
            last = definition.get();
            listDefinitions.push_back(std::move(definition));
            ++count;
            y += _pvpCellHeight;
        }
    }
    if (last)
        last->isLast = true;
    else
        section->removeChild(heading);
    band->graphics().beginFill(0, 0);
    band->graphics().drawRect(0, 0, 5, y);
    band->graphics().endFill();
    translate(requirePart<rt::TextField>(heading, "textfield"), yours ? "HEADING_YOUR_TURN" : "HEADING_THEIR_TURN");
    TranslationManager::setText(
        requirePart<rt::TextField>(heading, "gameText"), "HEADING_GAME_COUNT", rt::Value::object({{"value", count}}));
    return section;
}

std::size_t PvpListScreen::listDefinitionCount() const
{
    return listDefinitions.size();
}

int PvpListScreen::realisedRowCount() const
{
    return static_cast<int>(std::count_if(listDefinitions.begin(), listDefinitions.end(),
        [](const auto& definition) { return definition->elementSprite != nullptr; }));
}

void PvpListScreen::updateVisibleCells()
{
    const double stageHeight = UIUtils::stageHeight;
    const double stageWidth = UIUtils::stageWidth;
    const double s = scale();
    if (const auto& rect = _scrollableContent->scrollRect()) {
        const double offset = _scrollableContent->y()
            + s
                * (DEFAULT_SCROLLING_POSITION - rect->y + _pvpListElementContainer->y()
                    + ROW_HEIGHT_REMAINDER * static_cast<double>(listDefinitions.size()));
        for (auto& definition : listDefinitions) {
            const double containerY = definition->container->y();
            const bool onScreen = offset + s * (definition->bottom + containerY) >= 0
                && offset + s * (definition->top + containerY) <= stageHeight;
            if (onScreen && !definition->elementSprite) {
                auto row = createNewPvpElement(definition->pvpStatus, false);
                if (!row)
                    continue;
                row->setY(definition->top);
                row->bottomBg->setVisible(definition->isLast);
                if (row->middleBg)
                    row->middleBg->setVisible(!definition->isLast);
                definition->container->addChild(row);
                definition->elementSprite = row;
            } else if (!onScreen && definition->elementSprite) {
                UIUtils::removeFromParent(definition->elementSprite);
                pushListElement(definition->elementSprite);
                definition->elementSprite = nullptr;
            }
        }
        for (const auto& row : _pvpCells) {
            const rt::Rectangle bounds = row->getBounds(stage().get());
            row->setVisible(bounds.y >= 0 && bounds.y + bounds.height <= stageHeight);
        }
    }
    if (_suggestedFriendScrollArea) {
        for (int i = 1; i < _suggestedFriendScrollArea->numChildren(); ++i) {
            auto panel = _suggestedFriendScrollArea->getChildAt(i);
            const rt::Rectangle bounds = panel->getBounds(stage().get());
            panel->setVisible(bounds.x >= -stageWidth && bounds.x + bounds.width <= 2 * stageWidth);
        }
    }
}

} // namespace brimble
