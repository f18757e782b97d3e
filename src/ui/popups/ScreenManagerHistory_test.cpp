#include "ui/popups/ScreenManagerHistory.h"

#include "logic/UnstackableScreenData.h"
#include "runtime/reflect/Reflection.h"
#include "runtime/testing/ResetList.h"
#include "testing/ui/ScreenManagerTesting.h"

#include <gtest/gtest.h>

#include <utility>

namespace brimble {
namespace {

using testing::classNamed;
using testing::FakeProfile;
using testing::FakeScreen;

struct ScreenManagerHistoryTest : ::testing::Test {
    ScreenManagerHistoryTest() { rt::testing::resetAll(); }
    ~ScreenManagerHistoryTest() override { rt::testing::resetAll(); }

    std::shared_ptr<FakeScreen> page(const std::string& qualifiedName, const rt::ClassInfo* base = nullptr)
    {
        auto screen = FakeScreen::create(classNamed(qualifiedName, base));
        screen->listen();
        return screen;
    }
    static bool released(const FakeScreen& screen)
    {
        return screen.destroyed == 1 && screen.recordedListenerCount() == 0;
    }

    ScreenManagerHistory history;
};

// A kept screen comes back as it stood; an unstackable one is kept as its record, so that the
// screen itself can go, and comes back as a new screen rendered with the data it had.
TEST_F(ScreenManagerHistoryTest, ScreensComeBackNewestFirstAndRecordsAreBuiltAgain)
{
    EXPECT_EQ(history.entries(), nullptr);
    EXPECT_EQ(history.takeBack(), nullptr);
    auto first = page("test::First");
    EXPECT_FALSE(history.keep(first));
    auto profile = FakeProfile::create();
    profile->data = rt::Value("kept");
    ASSERT_TRUE(history.keep(profile));
    ASSERT_EQ(history.entries()->size(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<UnstackableScreenData>(history.entries()->back()));

    // A record whose class cannot be built yet stays, and what lies below it with it.
    auto& cls = const_cast<rt::ClassInfo&>(FakeProfile::profileClass());
    auto factory = std::exchange(cls.factory, nullptr);
    EXPECT_EQ(history.takeBack(), nullptr);
    cls.factory = factory;
    EXPECT_EQ(history.entries()->size(), 2u);
    auto rebuilt = std::dynamic_pointer_cast<FakeProfile>(history.takeBack());
    ASSERT_TRUE(rebuilt);
    EXPECT_NE(rebuilt, profile);
    EXPECT_EQ(rebuilt->rendered.toString(), "kept");
    EXPECT_EQ(history.takeBack(), first);
    EXPECT_EQ(history.takeBack(), nullptr);
    EXPECT_EQ(first->destroyed, 0);
}

// What the history drops goes as a replaced screen does; clearing until a class stops at a screen
// of that class or a subclass, never at a record.
TEST_F(ScreenManagerHistoryTest, DroppedScreensAreReleased)
{
    const rt::ClassInfo& base = classNamed("test::Base");
    auto bottom = page("test::Bottom");
    auto derived = page("test::Derived", &base);
    auto top = page("test::Top");
    history.add(bottom);
    history.add(derived);
    history.keep(FakeProfile::create());
    history.add(top);
    history.clearUntil(base);
    ASSERT_EQ(history.entries()->size(), 2u);
    EXPECT_EQ(history.entries()->back(), derived);
    EXPECT_TRUE(released(*top));
    EXPECT_EQ(derived->destroyed, 0);
    history.keep(FakeProfile::create());
    history.clearUntil(FakeProfile::profileClass());
    EXPECT_TRUE(history.entries()->empty());
    EXPECT_TRUE(released(*derived));
    EXPECT_TRUE(released(*bottom));

    auto last = page("test::Last");
    history.add(last);
    history.add(nullptr);
    ASSERT_EQ(history.entries()->size(), 1u);
    history.clear();
    EXPECT_TRUE(history.entries()->empty());
    EXPECT_TRUE(released(*last));
}

} // namespace
} // namespace brimble
