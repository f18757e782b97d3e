/*
 * Draws the refresh panel and runs its small state machine. The owner feeds it scroll positions:
 * scrolled() switches between the idle and release states around trigger(), and released() enters
 * the updating state, which asks the session for a refresh. settle(), called from the owner's
 * frame handler, brings it back to idle when a reset is pending. State changes go through
 * setState(), which swaps label and icon before telling the owner.
 */
#include "ui/screens/home/PullToRefreshPanel.h"

#include "core/translations/TranslationManager.h"
#include "logic/controller/SessionController.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/TextField.h"
#include "ui/UIUtils.h"
#include "ui/screens/home/PvpListScreenArt.h"

#include <algorithm>

namespace brimble {

using namespace pvplist;

namespace {

constexpr double PANEL_HEIGHT = 500;
constexpr double TEXT_MAX_WIDTH = UIUtils::DEFAULT_WIDTH - 50;

} // namespace

std::shared_ptr<PullToRefreshPanel> PullToRefreshPanel::create()
{
    std::shared_ptr<PullToRefreshPanel> panel(new PullToRefreshPanel());
    panel->build();
    return panel;
}

void PullToRefreshPanel::build()
{
    auto fill = rt::Shape::create();
    fill->graphics().beginFill(0xA1BCC8, 1);
    fill->graphics().drawRect(0, 0, UIUtils::DEFAULT_WIDTH, PANEL_HEIGHT);
    fill->graphics().endFill();
    fill->setCacheAsBitmap(true);
    addChild(fill);
    _text = rt::TextField::create();
    _text->setEmbedFonts(true);
    rt::TextFormat format(std::string("Futura-Bold"), 30, 0xFFFFFF);
    format.align = "left";
    _text->setDefaultTextFormat(format);
    // Measures all three labels in the same field, so one width fits whichever state is shown; the
    // text left behind is replaced by the first setState().
    auto widest = [this] {
        double widest = 0;
        for (std::string_view key : {"PULL_TO_REFRESH", "RELEASE_TO_REFRESH", "UPDATE_GAMES"}) {
            TranslationManager::setText(_text, key, rt::Value::null(), false, false);
            widest = std::max(widest, _text->textWidth());
        }
        return widest;
    };
    double width = widest();
    if (width > TEXT_MAX_WIDTH) {
        // The default format governs text set later and setTextFormat() the text already there, so
        // both take the smaller size before measuring again.
        format.size = 25;
        _text->setDefaultTextFormat(format);
        _text->setTextFormat(format);
        width = widest();
    }
    _text->setWidth(width + 6);
    _text->setHeight(_text->textHeight() + 6);
    addChild(_text);
    placeText();
}

void PullToRefreshPanel::placeText()
{
    // The 40 keeps room on the left for the arrow, which setState() puts 40 before the label.
    _text->setX(40 + (PANEL_HEIGHT > 0 ? (UIUtils::DEFAULT_WIDTH - _text->width() - 40) * 0.5 : 0));
    // Centres the label 45 above the panel's bottom edge, the middle of the 90 that stay visible
    // while updating: a label 30 high gets y = 500 - 45 - 15 = 440.
    _text->setY(PANEL_HEIGHT - 45 - _text->height() * 0.5);
}

void PullToRefreshPanel::setState(std::string_view value)
{
    if (value == _state)
        return;
    _state = std::string(value);
    if (_icon)
        UIUtils::removeFromParent(_icon);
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
        TranslationManager::setText(_text, look.key, rt::Value::null(), false, false);
        auto icon = symbol(look.icon);
        if (icon) {
            icon->setScaleX(look.scale);
            icon->setScaleY(look.scale);
            icon->setX(_text->x() + look.dx);
            icon->setY(_text->y() + look.dy);
        }
        _icon = icon;
    }
    if (value == UPDATING_GAMES_STATE) {
        if (SessionController* session = SessionController::instance()) {
            // A refresh that fails brings no data, so nothing else would end the wait: the
            // panel goes back to idle on the next frame.
            if (auto refresh = session->refreshSession(true))
                refresh->onError([weak = weakSelf(this)] {
                    if (auto panel = weak.lock())
                        panel->_resetPending = true;
                });
        }
    }
    if (_icon) {
        addChild(_icon);
        if (auto clip = std::dynamic_pointer_cast<rt::MovieClip>(_icon))
            clip->play();
    }
    // Runs last, so that the owner already reads the new state from isUpdating().
    if (_stateChanged)
        _stateChanged();
}

double PullToRefreshPanel::trigger() const
{
    // With the panel 500 high the line is at 410: a list scrolled to 409 refreshes on release, one
    // at 410 does not.
    return height() - TRIGGER_HEIGHT;
}

void PullToRefreshPanel::scrolled(double y)
{
    const double line = trigger();
    // Exactly on the line nothing changes, and neither test matches while updating, so scrolling
    // cannot break off a refresh.
    if (y < line && _state == PULL_TO_REFRESH_STATE)
        setState(RELEASE_TO_REFRESH_STATE);
    if (y > line && _state == RELEASE_TO_REFRESH_STATE)
        setState(PULL_TO_REFRESH_STATE);
}

void PullToRefreshPanel::released(double y)
{
    if (y < trigger() && _state != UPDATING_GAMES_STATE)
        setState(UPDATING_GAMES_STATE);
}

void PullToRefreshPanel::settle()
{
    if (!_resetPending)
        return;
    setState(PULL_TO_REFRESH_STATE);
    _resetPending = false;
}

} // namespace brimble
