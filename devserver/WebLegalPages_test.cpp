// The web service's raw legal pages, which the sign-in flow shows.
#include "App.h"
#include "AppTest.h"
#include "Service.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <string>

namespace {

class WebLegalPagesTest : public devserver::testing::AppTest {
protected:
    WebLegalPagesTest()
        : AppTest("devserver-legal")
    {
    }
    // Makes one GET per call. The Result holds no response when the request itself fails, so
    // callers must test it before reading a status or body.
    httplib::Result web(const std::string& path) const { return client(app->service("web")->url()).Get(path); }
};

TEST_F(WebLegalPagesTest, ServesBothPagesWithALinkAndAScriptAndNothingElse)
{
    for (const char* path : {"/static/website/raw-terms.html", "/static/website/raw-privacy.html"}) {
        // Both loops check several paths with the same assertions, so the trace names the path
        // that failed.
        SCOPED_TRACE(path);
        auto page = web(path);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->status, 200);
        EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
        EXPECT_NE(page->body.find("<a href="), std::string::npos);
        EXPECT_NE(page->body.find("<script>"), std::string::npos);
    }
    // Near misses of the served paths: an unknown page, the bare folder, and a name one letter
    // short, which a prefix match would wrongly accept.
    for (const char* path : {"/static/website/raw-cookies.html", "/static/website/", "/static/website/raw-terms.htm"}) {
        SCOPED_TRACE(path);
        auto page = web(path);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->status, 404);
    }
}

} // namespace
