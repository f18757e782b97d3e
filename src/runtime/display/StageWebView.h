#pragma once

#include "runtime/geom/Rectangle.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace rt {

class Stage;

// The smallest honest web view: a page loaded from a string is shown as its text (WebPageText),
// wrapped in a viewport in stage pixels above the display list, and scrolled by dragging in it or
// by the wheel. Nothing of the page is run, fetched or followed. A page over MAX_PAGE_BYTES is cut
// there.
class StageWebView {
public:
    static constexpr std::size_t MAX_PAGE_BYTES = 2 * 1024 * 1024;
    // What one wheel step scrolls, in stage pixels.
    static constexpr double WHEEL_STEP = 40;

    static std::shared_ptr<StageWebView> create(bool useNative = false);
    StageWebView(const StageWebView&) = delete;
    StageWebView& operator=(const StageWebView&) = delete;

    // Only "text/html" pages (and plain text) are shown; the page starts at its top.
    void loadString(std::string_view text, std::string_view mimeType = "text/html");
    const Rectangle& viewPort() const { return _viewPort; }
    // A rectangle with a negative or non-finite side shows nothing.
    void setViewPort(const Rectangle& r);
    std::shared_ptr<Stage> stage() const;
    // Shown over that stage (null: taken off it).
    void setStage(const std::shared_ptr<Stage>& s);
    // Takes the view off its stage for good and forgets the page.
    void dispose();
    bool disposed() const { return _disposed; }

    // The page's text as shown: blocks and line breaks as "\n".
    const std::string& text() const { return _text; }
    bool truncated() const { return _truncated; }
    bool useNative() const { return _useNative; }

    // How far the page is scrolled, from 0 to its height less the viewport's.
    double scrollY() const { return _scrollY; }
    void scrollBy(double dy);
    // The page's height at the viewport's width, as the renderer measured it when drawing; it
    // bounds the scrolling.
    void setContentHeight(double height) const;
    double contentHeight() const { return _contentHeight; }

private:
    explicit StageWebView(bool useNative)
        : _useNative(useNative)
    {
    }
    void clampScroll() const;

    bool _useNative;
    bool _disposed {false};
    bool _truncated {false};
    Rectangle _viewPort;
    std::weak_ptr<Stage> _stage;
    std::weak_ptr<StageWebView> _self;
    std::string _text;
    mutable double _scrollY {0};
    mutable double _contentHeight {0};
};

} // namespace rt
