/*
 * A search field that slides in, reports what is typed through onTextChange and slides out again.
 * create starts the slide, and once it ends finishShow puts a native text input in place of the
 * art's field. Each change is passed on at once or, for one or two characters, after a wait on
 * _searchTimer. hide cuts the reporting and slides the bar away; leaving the stage then disposes
 * of the native input.
 */
#include "ui/screens/shop/PlaylistShopSearchBar.h"

#include "art/SymbolLibrary.h"
#include "core/translations/TranslationManager.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Event.h"
#include "runtime/loop/Timer.h"
#include "runtime/loop/TimerEvent.h"
#include "runtime/values/Text.h"
#include "ui/NativeText.h"
#include "ui/UIUtils.h"
#include "ui/generic/Screen.h"
#include "ui/tween/Tween.h"

namespace brimble {

std::shared_ptr<PlaylistShopSearchBar> PlaylistShopSearchBar::create()
{
    std::shared_ptr<PlaylistShopSearchBar> bar(new PlaylistShopSearchBar());
    std::weak_ptr<PlaylistShopSearchBar> weak = bar;
    bar->_searchTimer = rt::Timer::create(SEARCH_DELAY, 0);
    bar->_timerListener = bar->_searchTimer->addEventListener(rt::TimerEvent::TIMER, weak, [weak] {
        if (auto me = weak.lock())
            me->onSearchTimer();
    });
    bar->_searchBar = SymbolLibrary::instance().createAs<rt::MovieClip>("playlistShopSearch");
    Screen::requirePart<rt::MovieClip>(bar->_searchBar, "search")->gotoAndStop("normal");
    TranslationManager::setText(
        Screen::requirePart<rt::TextField>(bar->_searchBar, "search.searchPrompt"), "PLAYLIST_SHOP_SEARCH_BUTTON");
    bar->addChild(bar->_searchBar);
    bar->_height = bar->_searchBar->height();
    // The target check limits this to the bar's own removal; an event that comes from a child is
    // ignored.
    bar->addEventListener(rt::Event::REMOVED_FROM_STAGE, weak, [weak](rt::Event& event) {
        auto me = weak.lock();
        if (me && event.target() == me.get())
            me->onRemoved();
    });
    // Comes last, as the slide needs the symbol in place and measures it.
    bar->show();
    return bar;
}

PlaylistShopSearchBar::~PlaylistShopSearchBar()
{
    if (_searchTimer) {
        _searchTimer->removeEventListener(rt::TimerEvent::TIMER, _timerListener);
        _searchTimer->stop();
    }
}

// The symbol's own height, taken before its slide mask clips it: while the bar slides in, the
// masked symbol measures next to nothing, and the results placed below it would cover it.
double PlaylistShopSearchBar::getHeight() const
{
    return _searchBar ? _height : 0;
}

bool PlaylistShopSearchBar::timerRunning() const
{
    return _searchTimer && _searchTimer->running();
}

// The mask covers the bar's final place while the bar starts one height above it, so it seems to
// come out from under the top edge. With a height of 80, y runs from -80 to 0 and only the part
// below 0 shows.
void PlaylistShopSearchBar::show()
{
    const double w = _searchBar->width();
    const double h = _searchBar->height();
    _slideMask = rt::Sprite::create();
    _slideMask->graphics().beginFill(0xFFFFFF, 0.001);
    _slideMask->graphics().drawRect(0, 0, w, h);
    _slideMask->graphics().endFill();
    addChild(_slideMask);
    _searchBar->setMask(_slideMask);
    _searchBar->setY(-h);
    std::weak_ptr<PlaylistShopSearchBar> weak = weakSelf(this);
    Tween::tweenProperty(_searchBar, "y", -h, 0, SLIDE_TIME)->start()->onSuccess([weak] {
        // If hide was called during the slide in, no native input may be set up on a bar that is
        // leaving.
        if (auto me = weak.lock(); me && !me->_hiding)
            me->finishShow();
    });
}

void PlaylistShopSearchBar::finishShow()
{
    auto prompt = Screen::requirePart<rt::TextField>(_searchBar, "search.searchPrompt");
    auto field = Screen::requirePart<rt::TextField>(_searchBar, "search.searchText");
    std::weak_ptr<PlaylistShopSearchBar> weak = weakSelf(this);
    _nativeText = NativeText::replaceInstance(
        field, std::string(SEARCH_TEXT_ID),
        [weak](const std::shared_ptr<NativeText>&) {
            if (auto me = weak.lock())
                me->onSearchFocusIn();
        },
        rt::Value::null(), prompt->defaultTextFormat(), 1, true);
    if (_nativeText) {
        _nativeText->onFocusOutCallback = [weak](const std::shared_ptr<NativeText>&) {
            if (auto me = weak.lock())
                me->onSearchFocusOut();
        };
        _nativeText->onChangeCallback = [weak] {
            if (auto me = weak.lock())
                me->onChange();
        };
        _nativeText->defaultEventBehavior = false;
    }
    // Needed only for the slide; hide puts the same mask back.
    _searchBar->setMask(nullptr);
}

void PlaylistShopSearchBar::onSearchFocusIn()
{
    Screen::requirePart<rt::MovieClip>(_searchBar, "search")->gotoAndStop("active");
    Screen::requirePart(_searchBar, "search.searchPrompt")->setVisible(false);
}

void PlaylistShopSearchBar::onSearchFocusOut()
{
    Screen::requirePart<rt::MovieClip>(_searchBar, "search")->gotoAndStop("normal");
    // The prompt returns only over an empty field, otherwise it would cover the typed text.
    if (_nativeText && _nativeText->text().empty())
        Screen::requirePart(_searchBar, "search.searchPrompt")->setVisible(true);
}

// A running wait is stopped first, so the delay counts from the latest change. "ab" has length 2
// and waits; "abc" is reported at once, and so is an empty text, which lets the listener drop its
// results. Length is in UTF-16 units, so one character outside the basic plane counts as 2.
void PlaylistShopSearchBar::onChange()
{
    if (_searchTimer->running())
        _searchTimer->stop();
    const std::string text = _nativeText ? _nativeText->text() : std::string();
    const std::size_t n = rt::utf16Length(text);
    if (n > 0 && n < 3) {
        _searchTimer->start();
        return;
    }
    if (onTextChange)
        onTextChange(text);
}

void PlaylistShopSearchBar::onSearchTimer()
{
    // Stopped by its own handler, so one wait gives one report. The text is read now, not when the
    // wait began.
    _searchTimer->stop();
    if (onTextChange)
        onTextChange(_nativeText ? _nativeText->text() : std::string());
}

void PlaylistShopSearchBar::hide()
{
    // Set first, so that a slide in that ends later does not run finishShow.
    _hiding = true;
    // A short query still waiting would arrive after the search closed.
    _searchTimer->stop();
    onTextChange = nullptr;
    if (_nativeText) {
        _nativeText->freeze(true);
        _nativeText->setVisible(false);
    }
    if (_slideMask)
        _searchBar->setMask(_slideMask);
    const double h = _searchBar->height();
    std::weak_ptr<PlaylistShopSearchBar> weak = weakSelf(this);
    Tween::tweenProperty(_searchBar, "y", 0, -h, SLIDE_TIME)->start()->onSuccess([weak] {
        if (auto me = weak.lock())
            me->finishHide();
    });
}

// Taking the bar off the stage raises the removal event, and onRemoved does the rest of the
// cleanup.
void PlaylistShopSearchBar::finishHide()
{
    UIUtils::removeFromParent(sharedDisplayObject());
}

// Also runs when the bar leaves the stage without hide, for instance along with its parent, so it
// stops the timer and clears the callback itself. Doing so a second time after hide changes
// nothing.
void PlaylistShopSearchBar::onRemoved()
{
    _searchTimer->stop();
    NativeText::dispose(SEARCH_TEXT_ID);
    _nativeText = nullptr;
    onTextChange = nullptr;
}

} // namespace brimble
