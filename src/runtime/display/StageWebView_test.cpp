/*
 * Two things are checked: how WebPageText turns markup into shown text, and how StageWebView
 * stores, cuts and scrolls that text on a stage. Nothing is drawn, so the scrolling test supplies
 * the page height itself before it sends pointer events through the stage.
 */
#include "runtime/display/StageWebView.h"

#include "runtime/display/Stage.h"
#include "runtime/display/WebPageText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rt {
namespace {

TEST(WebPageTextTest, KeepsTextAndLinkWordsAndDropsWhatIsNeverShown)
{
    struct Case {
        const char* name;
        std::string html;
        std::string text;
    };
    const std::vector<Case> cases {
        {"blocks and breaks", "<h1>Terms</h1><p>One<br>two</p><p>three</p>", "Terms\nOne\ntwo\nthree"},
        {"blanks collapse", "  a \n\t b  <p>  c  </p>", "a b\nc"},
        {"link words stay, the address goes", "Read <a href=\"https://example.com/x\">our rules</a>.",
            "Read our rules."},
        {"script and style dropped", "a<script>alert('<p>x</p>')</script>b<STYLE>p{}</STYLE>c", "abc"},
        {"script closed in capitals", "a<Script type=x>1 < 2</SCRIPT >b", "ab"},
        {"unclosed script drops the rest", "a<script>var x = 1;", "a"},
        {"comments dropped", "a<!-- <p>hidden</p> -->b", "ab"},
        {"unclosed comment ends the text", "a<!-- hidden", "a"},
        {"entities", "&lt;b&gt; &amp; &quot;q&quot; &#233;&#x20AC; caf&eacute;",
            "<b> & \"q\" \xC3\xA9\xE2\x82\xAC caf&eacute;"},
        {"bad references stay or become a replacement", "&#0; &#xD800; &#99999999; &#; &",
            "\xEF\xBF\xBD \xEF\xBF\xBD \xEF\xBF\xBD &#; &"},
        {"a lone angle bracket is text", "1 < 2 and 3 > 2", "1 < 2 and 3 > 2"},
        {"an unclosed tag ends the text", "a <p class=\"x", "a"},
        {"quoted '>' inside a tag", "<a title=\"x>y\">z</a>", "z"},
        // The title names the page in a browser's bar; a page shows its body alone.
        {"doctype and head", "<!DOCTYPE html><html><head><title>T</title></head><body>b</body></html>", "b"},
        {"empty", "", ""},
    };
    // The trace adds the case's name to a failure, which would otherwise show just the two
    // strings.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WebPageText::scan(c.html), c.text);
    }
}

TEST(StageWebViewTest, ShowsThePageOverItsStageAndCutsALargeOne)
{
    auto stage = Stage::create(640, 960);
    auto view = StageWebView::create(false);
    view->loadString("<p>Hello <b>there</b></p><script>x()</script>", "text/html");
    EXPECT_EQ(view->text(), "Hello there");
    EXPECT_TRUE(stage->stageWebViews().empty());
    view->setStage(stage);
    ASSERT_EQ(stage->stageWebViews().size(), 1u);
    view->setStage(nullptr);
    EXPECT_TRUE(stage->stageWebViews().empty());

    // A page over the limit is cut at a character's start: a two-byte letter straddling it goes.
    std::string big(StageWebView::MAX_PAGE_BYTES - 1, 'a');
    // The letter's first byte is the last one within the limit and its second byte falls just
    // outside. The cut steps back one byte, so MAX_PAGE_BYTES - 1 letters remain.
    big += "\xC3\xA9 tail";
    view->loadString(big, "text/html");
    EXPECT_TRUE(view->truncated());
    EXPECT_EQ(view->text().size(), StageWebView::MAX_PAGE_BYTES - 1);

    // A disposed view ignores setStage, so the stage's list stays empty.
    view->dispose();
    view->setStage(stage);
    EXPECT_TRUE(stage->stageWebViews().empty());
}

TEST(StageWebViewTest, DragAndWheelScrollWithinThePage)
{
    auto stage = Stage::create(640, 960);
    auto view = StageWebView::create(false);
    view->setViewPort(Rectangle(100, 100, 400, 300));
    view->loadString("<p>long</p>", "text/html");
    view->setStage(stage);
    // This stands for the renderer's measurement. With a viewport 300 high, the scroll range
    // becomes 0 to 700.
    view->setContentHeight(1000);

    // The press lies inside the viewport, which spans y 100 to 400. Moving the pointer up by 100
    // scrolls the page down by 100.
    stage->mouseDown(200, 350);
    stage->mouseMove(200, 250);
    EXPECT_EQ(view->scrollY(), 100);
    stage->mouseMove(200, -2000);
    EXPECT_EQ(view->scrollY(), 700) << "never past the page's end";
    stage->mouseUp(200, -2000);
    // A positive wheel delta scrolls back towards the top, here by one step of 40, from 700 to
    // 660.
    stage->mouseWheel(200, 200, 1);
    EXPECT_EQ(view->scrollY(), 700 - StageWebView::WHEEL_STEP);
    stage->mouseWheel(50, 50, 100);
    EXPECT_EQ(view->scrollY(), 700 - StageWebView::WHEEL_STEP) << "outside the viewport";
    // A hundred steps would be 4000 pixels, far beyond the 660 left, so the offset stops at 0.
    stage->mouseWheel(200, 200, 100);
    EXPECT_EQ(view->scrollY(), 0);
    // A page shorter than its viewport has no scroll range.
    view->setContentHeight(100);
    EXPECT_EQ(view->scrollY(), 0);
}

} // namespace
} // namespace rt
