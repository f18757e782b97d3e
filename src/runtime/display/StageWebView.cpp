/*
 * Holds a page's text, its viewport and its scroll position, while drawing and input are left to
 * others. The renderer reports the measured height through setContentHeight, and each change of
 * viewport, height or offset ends in clampScroll, which keeps the offset within the page.
 */
#include "runtime/display/StageWebView.h"

#include "runtime/display/Stage.h"
#include "runtime/display/WebPageText.h"

#include <algorithm>
#include <cmath>

namespace rt {

std::shared_ptr<StageWebView> StageWebView::create(bool useNative)
{
    std::shared_ptr<StageWebView> view(new StageWebView(useNative));
    view->_self = view;
    return view;
}

void StageWebView::loadString(std::string_view text, std::string_view mimeType)
{
    if (_disposed)
        return;
    _truncated = text.size() > MAX_PAGE_BYTES;
    if (_truncated) {
        // The text is longer than the limit here, so text[cut] exists. UTF-8 continuation bytes
        // have the form 10xxxxxx, and stepping back over them lands on a character's first byte.
        std::size_t cut = MAX_PAGE_BYTES;
        // Cut before a character, never inside one.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
        text = text.substr(0, cut);
    }
    _text = mimeType == "text/plain" ? std::string(text) : WebPageText::scan(text);
    _scrollY = 0;
    // Until the new page is measured the height is zero, so scrollBy can't move it.
    _contentHeight = 0;
}

void StageWebView::setViewPort(const Rectangle& r)
{
    bool usable = std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height)
        && r.width >= 0 && r.height >= 0;
    _viewPort = usable ? r : Rectangle();
    clampScroll();
}

std::shared_ptr<Stage> StageWebView::stage() const
{
    return _disposed ? nullptr : _stage.lock();
}

void StageWebView::setStage(const std::shared_ptr<Stage>& s)
{
    if (_disposed)
        return;
    auto old = _stage.lock();
    _stage = s;
    if (s && s != old) {
        auto& list = s->_webViews;
        // Removing this view's earlier entry before adding it keeps it listed once; expired
        // entries go in the same pass.
        std::erase_if(
            list, [this](const std::weak_ptr<StageWebView>& w) { return w.expired() || w.lock().get() == this; });
        list.push_back(_self);
    }
}

void StageWebView::dispose()
{
    _stage.reset();
    _text.clear();
    _disposed = true;
}

void StageWebView::scrollBy(double dy)
{
    if (!std::isfinite(dy))
        return;
    _scrollY += dy;
    clampScroll();
}

void StageWebView::setContentHeight(double height) const
{
    _contentHeight = std::isfinite(height) ? std::max(0.0, height) : 0;
    clampScroll();
}

void StageWebView::clampScroll() const
{
    // A page 1000 high in a viewport 300 high scrolls to 700 at most; a shorter page stays at 0.
    double most = std::max(0.0, _contentHeight - _viewPort.height);
    _scrollY = std::clamp(_scrollY, 0.0, most);
}

} // namespace rt
