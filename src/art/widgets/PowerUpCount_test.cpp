/*
 * Checks the badge through the drawing commands its graphics hold, not through pixels. One badge
 * gets a count off the stage, then a new fill colour and a longer count on it, and the two
 * recorded pills are compared.
 */
#include "PowerUpCount.h"
#include "WidgetTestFixture.h"

#include "runtime/display/Graphics.h"
#include "runtime/display/TextField.h"

#include <variant>

using namespace brimble;
using brimble::testing::WidgetTest;

namespace {

constexpr const char* Badge = R"({"name": "Badge", "base": "PowerUpCount", "bounds": [0, 0, 60, 52],
  "children": [{"name": "background", "kind": "MovieClip", "rect": [0, 0, 60, 52]},
               {"name": "textfield", "kind": "TextField", "rect": [13, 8, 34, 36], "format": {"size": 26}}]})";

struct Pill {
    int pills {0};
    std::uint32_t fill {0};
    std::uint32_t line {0};
    double width {0};
};

// Later commands overwrite the colours and the width, so the result describes the last pill, while
// the counter adds up every rounded rectangle and so reveals a missing clear.
Pill pill(const rt::Graphics& g)
{
    Pill p;
    for (auto& c : g.commands()) {
        if (auto* f = std::get_if<rt::Graphics::BeginFill>(&c))
            p.fill = f->color;
        if (auto* l = std::get_if<rt::Graphics::LineStyle>(&c))
            p.line = l->color;
        if (auto* r = std::get_if<rt::Graphics::DrawRoundRect>(&c)) {
            ++p.pills;
            p.width = r->width;
        }
    }
    return p;
}

} // namespace

struct Badges : WidgetTest {
    void SetUp() override { load(Badge); }
};

TEST_F(Badges, ThePillFollowsTheCountAndItsColours)
{
    auto badge = make<PowerUpCount>("Badge");
    // The designed width, the third number of the field's rect, is read before any count resizes
    // the field.
    EXPECT_DOUBLE_EQ(badge->originalWidth, 34);
    badge->setCount(0);
    EXPECT_EQ(
        traces, (std::vector<std::string> {"Error: PowerUpCount needs to be on stage before setting the count."}));
    EXPECT_EQ(badge->textfield->text(), "0");
    EXPECT_FALSE(badge->background->visible());
    auto first = pill(badge->graphics());
    EXPECT_EQ(first.pills, 1);
    EXPECT_EQ(first.fill, 0xF92E3Cu);
    EXPECT_EQ(first.line, 0xFFFFFFu);
    // The 30 is the 4 added to the field's width plus the 26 added around the field.
    EXPECT_DOUBLE_EQ(first.width, badge->textfield->textWidth() + 30);

    stage->addChild(badge);
    badge->setFillColor(0x92C709);
    EXPECT_EQ(pill(badge->graphics()).fill, 0xF92E3Cu) << "a colour shows at the next count only";
    badge->setCount(1234);
    auto second = pill(badge->graphics());
    EXPECT_EQ(second.pills, 1) << "the pill is redrawn, not drawn over";
    EXPECT_EQ(second.fill, 0x92C709u);
    EXPECT_EQ(second.line, 0xFFFFFFu);
    EXPECT_GT(second.width, first.width);
    // The second count was set on the stage, so the only trace is still the one from the first.
    EXPECT_EQ(traces.size(), 1u);
}
