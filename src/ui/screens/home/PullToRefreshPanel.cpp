#include "ui/screens/home/PvpListScreen.h"

#include "core/seams/IGame.h"
#include "core/settings/GameConstants.h"
#include "core/translations/TranslationManager.h"
#include "core/util/DeviceUtil.h"
#include "logic/controller/SessionController.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "ui/UIUtils.h"
#include "ui/screens/home/PvpListScreenArt.h"
#include "ui/scroll/ScrollController.h"

#include <algorithm>
#include <cmath>

// The home screen's header, its scrolling and the pull-to-refresh panel above the list.
namespace brimble {

using namespace pvplist;

namespace {

constexpr double PANEL_HEIGHT = 500;
constexpr double PULL_TEXT_MAX_WIDTH = UIUtils::DEFAULT_WIDTH - 50;

} // namespace

void PvpListScreen::onClickOnTopBanner(rt::Event& event)
{
    auto* mouse = dynamic_cast<rt::MouseEvent*>(&event);
    if (!mouse)
        return;
    const rt::Point tap = _topBanner->globalToLocal(rt::Point(mouse->stageX, mouse->stageY));
    const rt::Point origin = _topBanner->globalToLocal(_settingsBtn->localToGlobal(rt::Point(0, 0)));
    if (tap.x < origin.x - _settingsBtn->width())
        _scrollController->scrollToTop(true);
}

void PvpListScreen::updateScrollingContentRect(bool animated)
{
    const double s = scale();
    rt::Rectangle viewport(0, 0, UIUtils::stageWidth, UIUtils::stageHeight);
    viewport.y += DEFAULT_HEIGHT_FOR_HEADER * s;
    viewport.height -= DEFAULT_HEIGHT_FOR_HEADER * s;
    IGame* game = IGame::instance();
    if (!GameConstants::isPremium && !(game && game->isCurrentUserVip()))
        viewport.height -= (DeviceUtil::isiPad() ? ADS_BANNER_HEIGHT_IPAD : ADS_BANNER_HEIGHT) * s;
    _scrollController->setContainerViewport(viewport);
    std::optional<rt::Rectangle> bounds = _scrollController->contentBounds();
    if (!bounds)
        return;
    rt::Rectangle rect = *bounds;
    rect.height += MARGIN_BOTTOM;
    const double panel = pullToRefresh()->height();
    rect.y += panel;
    rect.height -= panel;
    if (_updateState == UPDATING_GAMES_STATE) {
        rect.y -= DEFAULT_VISIBLE_HEIGHT_FOR_PULL_TO_REFRESH;
        rect.height += DEFAULT_VISIBLE_HEIGHT_FOR_PULL_TO_REFRESH;
    }
    _scrollController->setContentRect(rect, animated);
}

const std::shared_ptr<rt::Sprite>& PvpListScreen::pullToRefresh()
{
    if (_pullToRefresh)
        return _pullToRefresh;
    _pullToRefresh = rt::Sprite::create();
    auto fill = rt::Shape::create();
    fill->graphics().beginFill(0xA1BCC8, 1);
    fill->graphics().drawRect(0, 0, UIUtils::DEFAULT_WIDTH, PANEL_HEIGHT);
    fill->graphics().endFill();
    fill->setCacheAsBitmap(true);
    _pullToRefresh->addChild(fill);
    _pullToRefreshText = rt::TextField::create();
    _pullToRefreshText->setEmbedFonts(true);
    rt::TextFormat format(std::string("Futura-Bold"), 30, 0xFFFFFF);
    format.align = "left";
    _pullToRefreshText->setDefaultTextFormat(format);
    auto widest = [this] {
        double widest = 0;
        for (std::string_view key : {"PULL_TO_REFRESH", "RELEASE_TO_REFRESH", "UPDATE_GAMES"}) {
            TranslationManager::setText(_pullToRefreshText, key, rt::Value::null(), false, false);
            widest = std::max(widest, _pullToRefreshText->textWidth());
        }
        return widest;
    };
    double width = widest();
    if (width > PULL_TEXT_MAX_WIDTH) {
        format.size = 25;
        _pullToRefreshText->setDefaultTextFormat(format);
        _pullToRefreshText->setTextFormat(format);
        width = widest();
    }
    _pullToRefreshText->setWidth(width + 6);
    _pullToRefreshText->setHeight(_pullToRefreshText->textHeight() + 6);
    _pullToRefresh->addChild(_pullToRefreshText);
    placePullToRefreshText();
    setUpdateState(PULL_TO_REFRESH_STATE);
    return _pullToRefresh;
}

void PvpListScreen::placePullToRefreshText()
{
    if (!_pullToRefreshText)
        return;
    _pullToRefreshText->setX(
        40 + (PANEL_HEIGHT > 0 ? (UIUtils::DEFAULT_WIDTH - _pullToRefreshText->width() - 40) * 0.5 : 0));
    _pullToRefreshText->setY(PANEL_HEIGHT - 45 - _pullToRefreshText->height() * 0.5);
}

void PvpListScreen::setUpdateState(std::string_view value)
{
    if (value == _updateState)
        return;
    _updateState = std::string(value);
    pullToRefresh();
    if (_pullToRefreshIcon)
        UIUtils::removeFromParent(_pullToRefreshIcon);
    struct Look {
        std::string_view state, key, icon;
        double dx, dy, scale;
    };
    static constexpr Look Looks[] = {
        {PULL_TO_REFRESH_STATE, "PULL_TO_REFRESH", "RotatingArrowDown", -40, 0, 1},
        {RELEASE_TO_REFRESH_STATE, "RELEASE_TO_REFRESH", "RotatingArrowUp", -40, 0, 1},
        {UPDATING_GAMES_STATE, "UPDATE_GAMES", "RotatingLoadingWheelCentered", -30, 15, 0.65},
    };
    for (const Look& look : Looks) {
        if (look.state != value)
            continue;
        TranslationManager::setText(_pullToRefreshText, look.key, rt::Value::null(), false, false);
        auto icon = symbol(look.icon);
        if (icon) {
            icon->setScaleX(look.scale);
            icon->setScaleY(look.scale);
            icon->setX(_pullToRefreshText->x() + look.dx);
            icon->setY(_pullToRefreshText->y() + look.dy);
        }
        _pullToRefreshIcon = icon;
    }
    if (value == UPDATING_GAMES_STATE) {
        if (SessionController* session = SessionController::instance()) {
            std::weak_ptr<PvpListScreen> weak = self();
            // A refresh that fails brings no data, so nothing else would end the wait: the
            // panel goes back to idle on the next frame.
            if (auto refresh = session->refreshSession(true))
                refresh->onError([weak] {
                    if (auto screen = weak.lock())
                        screen->_needsPullToRefreshReset = true;
                });
        }
    }
    if (_pullToRefreshIcon) {
        _pullToRefresh->addChild(_pullToRefreshIcon);
        if (auto clip = std::dynamic_pointer_cast<rt::MovieClip>(_pullToRefreshIcon))
            clip->play();
    }
    if (_scrollController)
        updateScrollingContentRect(true);
}

void PvpListScreen::onScrollChange()
{
    const double y = _scrollController->scrollPosition().y;
    const double trigger = pullToRefresh()->height() - DEFAULT_TRIGGER_HEIGHT_FOR_PULL_TO_REFRESH;
    if (y < trigger && _updateState == PULL_TO_REFRESH_STATE)
        setUpdateState(RELEASE_TO_REFRESH_STATE);
    if (y > trigger && _updateState == RELEASE_TO_REFRESH_STATE)
        setUpdateState(PULL_TO_REFRESH_STATE);
}

void PvpListScreen::onMouseUp()
{
    const double y = _scrollController->scrollPosition().y;
    const double trigger = pullToRefresh()->height() - DEFAULT_TRIGGER_HEIGHT_FOR_PULL_TO_REFRESH;
    if (y < trigger && _updateState != UPDATING_GAMES_STATE)
        setUpdateState(UPDATING_GAMES_STATE);
}

void PvpListScreen::coverPvpList()
{
    _needsPullToRefreshReset = false;
    const double panel = pullToRefresh()->height();
    if (_savedScrollPosition > DEFAULT_SCROLLING_POSITION + DEFAULT_VISIBLE_HEIGHT_FOR_PULL_TO_REFRESH)
        _scrollController->scrollTo(rt::Point(0, _savedScrollPosition), false);
    else
        _scrollController->scrollTo(rt::Point(0, _savedScrollPosition - panel), false);
    setUpdateState(UPDATING_GAMES_STATE);
    _savedScrollPosition = DEFAULT_SCROLLING_POSITION;
}

} // namespace brimble
