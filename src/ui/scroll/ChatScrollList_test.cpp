/*
 * Runs a ChatScrollList on a manual loop with row factories that count, so the first test can
 * check both the record order and how many rows were ever made. Both tests set the shared
 * UIUtils::scaleRatio to 1 before building a list and to NaN when they are done.
 */
#include "ui/scroll/ChatScrollList.h"

#include "art/SymbolLibrary.h"
#include "async/DynamicPool.h"
#include "runtime/loop/ManualLoop.h"
#include "ui/UIUtils.h"
#include "ui/scroll/ScrollList.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brimble {
namespace {

using Element = ChatScrollList::Element;

rt::Value record(const char* type, const char* name, std::optional<double> timestamp)
{
    rt::Value r = rt::Value::object({{"type", rt::Value(type)}, {"name", rt::Value(name)}});
    // Leaves the key out altogether when no time is given, which the sort reads as NaN.
    if (timestamp)
        r.set("timestamp", rt::Value(*timestamp));
    return r;
}

TEST(ChatScrollList, SortsTheCallersRecordsNewestFirstMissingTimestampsLastAndPoolsRowsByKind)
{
    rt::testing::ManualLoop loop;
    UIUtils::scaleRatio = 1;
    int userRows = 0;
    int groupRows = 0;
    auto users = std::make_shared<DynamicPool<Element>>([&]() -> Element {
        ++userRows;
        return SymbolLibrary::instance().create(ChatScrollList::USER_CHAT_BOX);
    });
    auto groups = std::make_shared<DynamicPool<Element>>([&]() -> Element {
        ++groupRows;
        // A plain sprite's class is not USER_CHAT_BOX, so these rows return to the group pool; the
        // drawn 640 x 100 box gives them bounds to measure.
        auto row = rt::Sprite::create();
        row->graphics().beginFill(0xFFFFFF);
        row->graphics().drawRect(0, 0, 640, 100);
        return row;
    });
    auto records = std::make_shared<std::vector<rt::Value>>(std::vector<rt::Value> {
        record("GroupChat", "old group", 100),
        record("UserChat", "no time", std::nullopt),
        record("UserChat", "newest", 300),
        record("Contact", "contact", 200),
        record("UserChat", "no time either", std::nullopt),
        record("UserChat", "also 200", 200),
    });
    std::vector<std::string> filled;
    auto list = ChatScrollList::create(
        records, rt::Rectangle(0, 0, 640, 2000), groups, users, [&](const Element& row, const rt::Value& r) {
            filled.push_back(r.get("name").toString() + "@" + row->name());
        });
    std::vector<std::string> order;
    for (const auto& r : *records)
        order.push_back(r.get("name").toString());
    // By time this is 300, 200, 200, 100, then the two without one. "contact" precedes "also 200"
    // because it came first in the input.
    EXPECT_EQ(
        order, (std::vector<std::string> {"newest", "contact", "also 200", "old group", "no time", "no time either"}));
    // Measuring and showing take and return rows of the right kind only: one of each at a time while
    // measuring, then one per shown row.
    auto shown = list->scrollList()->elements();
    ASSERT_EQ(shown.size(), 6u);
    // Four UserChat records and two others are shown at once; a measuring row that was not
    // returned would push these counts higher.
    EXPECT_EQ(userRows, 4);
    EXPECT_EQ(groupRows, 2);
    list->dispose();
    // Fills the disposed list again from the same records, so six rows are needed once more.
    list->refresh();
    EXPECT_EQ(userRows, 4) << "the rows came back to their own pools";
    EXPECT_EQ(groupRows, 2);
    list->dispose();
    UIUtils::scaleRatio = std::nan("");
}

TEST(ChatScrollList, AnEmptyVectorShowsAnEmptyList)
{
    rt::testing::ManualLoop loop;
    UIUtils::scaleRatio = 1;
    auto pool = std::make_shared<DynamicPool<Element>>([] { return Element(rt::Sprite::create()); });
    auto list = ChatScrollList::create(std::make_shared<std::vector<rt::Value>>(), rt::Rectangle(0, 0, 640, 400), pool,
        pool, [](const Element&, const rt::Value&) {});
    EXPECT_TRUE(list->scrollList()->elements().empty());
    list->dispose();
    UIUtils::scaleRatio = std::nan("");
}

} // namespace
} // namespace brimble
