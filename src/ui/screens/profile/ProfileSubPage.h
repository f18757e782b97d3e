#pragma once

#include "runtime/display/MovieClip.h"
#include "runtime/loop/Event.h"
#include "ui/generic/Screen.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brimble {

class ScrollController;

// A page opened from the profile: the header with its back button over a scrolled layer, built on
// the first stay only, so that coming back from the history shows the same page. Each stay scrolls
// the layer under the header, gives the device's back key to the page and times the stay; all of it
// ends with the stay.
class ProfileSubPage : public Screen {
public:
    const std::shared_ptr<rt::MovieClip>& header() const { return _header; }
    const std::shared_ptr<ScrollController>& scrollController() const { return _scrollController; }

protected:
    // `timedEvent` is the analytics event that lasts as long as a stay.
    explicit ProfileSubPage(std::string timedEvent);

    // Builds the page, on the first stay.
    virtual void build() = 0;
    // A later stay on the page already built, before its scrolling starts again.
    virtual void onReturn() { }
    // The scroll position kept for the next scrolling has just been restored.
    virtual void onScrollRestored() { }
    // Where the scrolled layer's viewport begins, in the page's units.
    virtual double scrollTop() const;
    virtual void back();

    // The default background, then the header titled `titleKey` and the scrolled layer above it.
    void addPage(std::string_view titleKey);
    // The header's back button goes back.
    void connectBackButton();
    // Scrolls the layer under the header, at the position kept if any, and runs what follows the
    // scrolling each frame until the stay ends or the scrolling starts again.
    void setupScrollController();
    // Stops the scrolling; none is fine.
    void dropScrollController();
    // What runs on every frame while the layer scrolls.
    void followScrollingEachFrame(std::function<void()> eachFrame) { _eachFrame = std::move(eachFrame); }

    void onLeave() override;

    std::shared_ptr<rt::MovieClip> _header;
    std::shared_ptr<rt::Sprite> _scrollableContent;
    std::shared_ptr<ScrollController> _scrollController;
    // Where the next scrolling starts; 0 is the top.
    double _previousScrollPosition {0};

private:
    void onArrive() final;

    std::string _timedEvent;
    std::function<void()> _eachFrame;
    bool _built {false};
};

// A profile sub-page whose list is ordered by the tab chosen in a bar at the top of the scrolled
// layer, with the list's panel under the bar.
class ProfileTabbedPage : public ProfileSubPage {
public:
    struct Tab {
        const char* part;
        const char* state;
        const char* labelKey;
    };

    const std::string& currentState() const { return _currentState; }
    const std::shared_ptr<rt::MovieClip>& contentTop() const { return _contentTop; }
    const std::shared_ptr<rt::Sprite>& content() const { return _content; }

protected:
    ProfileTabbedPage(std::string timedEvent, std::vector<Tab> tabs);

    // Draws the tabs and the list for the current state.
    virtual void render() = 0;
    // Names the tab; the label is the tab's "textfield" by default.
    virtual void labelTab(const std::shared_ptr<rt::MovieClip>& tab, const char* labelKey);
    // Shows the tab as selected or not; tabs are toggle buttons by default.
    virtual void markTab(const char* part, bool selected);
    // A press and a click on a row of the list, which tell a tap from a drag.
    virtual void onRowPressed(rt::Event&) { }
    virtual void onRowClicked(rt::Event&) { }

    // The tab bar `symbol`, centred `top` units down the scrolled layer, each tab choosing its state,
    // and the list's panel under it, `inset` right of the bar's left edge and `gap` below it.
    void addTabBar(const char* symbol, double top, double inset, double gap);
    void selectTab(const char* state);
    void renderTabs();
    // The row's presses and clicks go to onRowPressed and onRowClicked.
    void listenToRow(const std::shared_ptr<rt::MovieClip>& row);

    std::string _currentState;
    std::shared_ptr<rt::MovieClip> _contentTop;
    std::shared_ptr<rt::Sprite> _content;

private:
    std::vector<Tab> _tabs;
};

} // namespace brimble
