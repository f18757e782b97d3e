/*
 * Runs the life of a page opened from the profile, and of the variant whose list is ordered by
 * tabs. On arrival the page is built or told of its return, then gets a new ScrollController, and
 * then showPage is given the back action and the timed event; leaving drops the controller but
 * keeps the built display objects. In the tabbed variant a click on a tab stores its state in
 * _currentState and calls render, which the concrete page supplies.
 */
#include "ui/screens/profile/ProfileSubPage.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/ToggleButton.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/translations/TranslationManager.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Event.h"
#include "ui/MobileUIUtils.h"
#include "ui/ScreenLayout.h"
#include "ui/UIUtils.h"
#include "ui/screens/ScreenArt.h"
#include "ui/screens/profile/ProfilePageParts.h"
#include "ui/scroll/ScrollController.h"

#include <utility>

namespace brimble {

ProfileSubPage::ProfileSubPage(std::string timedEvent)
    : _timedEvent(std::move(timedEvent))
{
}

void ProfileSubPage::onArrive()
{
    // Either branch runs before setupScrollController, which needs _scrollableContent and, through
    // the default scrollTop, _header. A build() must therefore have set both, normally by calling
    // addPage.
    if (!_built) {
        build();
        _built = true;
    } else {
        onReturn();
    }
    setupScrollController();
    ProfilePageParts::showPage(
        _subscriptions, [this] { back(); }, _timedEvent);
}

void ProfileSubPage::onLeave()
{
    dropScrollController();
}

void ProfileSubPage::addPage(std::string_view titleKey)
{
    auto page = ProfilePageParts::addPage(*this, titleKey, false);
    _header = page.header;
    _scrollableContent = page.scrollableContent;
    connectBackButton();
}

void ProfileSubPage::connectBackButton()
{
    // The page holds the header and the header holds this listener, so capturing a shared pointer
    // would form a cycle that keeps the page alive.
    std::weak_ptr<ProfileSubPage> weak = weakSelf(this);
    requirePart<rt::MovieClip>(_header, "backButton")->addEventListener(rt::MouseEvent::CLICK, weak, [weak] {
        if (auto s = weak.lock())
            s->back();
    });
}

double ProfileSubPage::scrollTop() const
{
    return _header->height();
}

void ProfileSubPage::setupScrollController()
{
    _scrollController = ScrollController::create();
    MobileUIUtils::setupVerticalScrollController(_scrollController, _scrollableContent,
        std::static_pointer_cast<rt::DisplayObjectContainer>(sharedDisplayObject()), scrollTop());
    // Removing the old listener first keeps a second setup within one stay from running _eachFrame
    // twice per frame.
    _subscriptions.stopListening(this, rt::Event::ENTER_FRAME);
    if (_eachFrame)
        _subscriptions.listen(*this, rt::Event::ENTER_FRAME, [this] { _eachFrame(); });
    // A kept position is used once. With 240 the layer jumps to 240, onScrollRestored still sees
    // 240 in the member, and then it is cleared, so the next setup starts at the top unless the
    // position is set again.
    if (_previousScrollPosition != 0) {
        _scrollController->scrollToXY(0, _previousScrollPosition, false);
        onScrollRestored();
        _previousScrollPosition = 0;
    }
}

void ProfileSubPage::dropScrollController()
{
    // The member is already null when the controller is told to stop, so a repeated call finds
    // nothing to do.
    if (auto controller = std::exchange(_scrollController, nullptr))
        controller->removeScrollControll();
}

void ProfileSubPage::back()
{
    ScreenArt::playClick();
    if (IGame* game = IGame::instance(); game && game->screenManager())
        game->screenManager()->showPreviousScreen();
}

ProfileTabbedPage::ProfileTabbedPage(std::string timedEvent, std::vector<Tab> tabs)
    : ProfileSubPage(std::move(timedEvent))
    , _tabs(std::move(tabs))
{
}

void ProfileTabbedPage::addTabBar(const char* symbol, double top, double inset, double gap)
{
    _contentTop = SymbolLibrary::instance().createAs<rt::MovieClip>(symbol);
    _contentTop->setX(UIUtils::DEFAULT_WIDTH / 2);
    _contentTop->setY(top);
    _scrollableContent->addChild(_contentTop);
    _content = rt::Sprite::create();
    // The bar's x is its centre, so half the width is taken off to reach its left edge. A bar at
    // 400 that is 600 wide, with an inset of 20, puts the panel at 120.
    _content->setX(_contentTop->x() - _contentTop->width() / 2 + inset);
    ScreenLayout::stackDown({_contentTop.get(), _content.get()}, _contentTop->y(), gap, ScreenLayout::StackBy::Origin);
    _scrollableContent->addChild(_content);
    std::weak_ptr<ProfileTabbedPage> weak = weakSelf(this);
    for (const Tab& tab : _tabs) {
        auto button = requirePart<rt::MovieClip>(_contentTop, tab.part);
        // Only the pointer to the state text is captured, so the strings given in Tab must outlive
        // the listeners, as literals do.
        button->addEventListener(rt::MouseEvent::CLICK, weak, [weak, state = tab.state] {
            if (auto s = weak.lock())
                s->selectTab(state);
        });
        // Clicks on the label or other children are then reported as clicks on the tab itself.
        button->setMouseChildren(false);
        labelTab(button, tab.labelKey);
    }
}

void ProfileTabbedPage::labelTab(const std::shared_ptr<rt::MovieClip>& tab, const char* labelKey)
{
    TranslationManager::setText(requirePart<rt::TextField>(tab, "textfield"), labelKey);
}

void ProfileTabbedPage::markTab(const char* part, bool selected)
{
    auto toggle = requirePart<ToggleButton>(_contentTop, part);
    if (selected)
        toggle->select();
    else
        toggle->unselect();
}

void ProfileTabbedPage::listenToRow(const std::shared_ptr<rt::MovieClip>& row)
{
    // Both handlers are virtual, so these member pointers reach the overrides of the concrete
    // page.
    row->addEventListener(rt::MouseEvent::CLICK, this, &ProfileTabbedPage::onRowClicked);
    row->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &ProfileTabbedPage::onRowPressed);
}

void ProfileTabbedPage::selectTab(const char* state)
{
    ScreenArt::playClick();
    // Set before render, which draws from it. Choosing the tab that is already current draws
    // everything again.
    _currentState = state;
    render();
}

// A state that no tab stands for (one restored from the history) leaves every tab unselected.
void ProfileTabbedPage::renderTabs()
{
    const Tab* current = nullptr;
    for (const Tab& tab : _tabs) {
        markTab(tab.part, false);
        // Compares the text, not the pointers, so a state that was copied or restored still
        // matches its tab.
        if (_currentState == tab.state)
            current = &tab;
    }
    if (current)
        markTab(current->part, true);
}

} // namespace brimble
