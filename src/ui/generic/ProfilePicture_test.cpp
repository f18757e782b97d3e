/*
 * Checks the badge factory against real symbols from the art library: where a new badge lands,
 * what size and frame it gets, and what becomes of the object it replaces. Picture ids are left
 * empty or belong to nobody signed in, so the assertions concern layout, frame label and the time
 * text, not a loaded picture. Each test starts its own manual loop before it builds any display
 * object.
 */
#include "ui/generic/ProfilePicture.h"

#include "app/game/Game.h"
#include "art/SymbolLibrary.h"
#include "brimsdk/core/OfflineLibrary.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/ManualLoop.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

// Precondition: the badge has a TextField child named "time", since the cast result is used
// without a check.
std::string timeText(const rt::MovieClip& badge)
{
    return std::dynamic_pointer_cast<rt::TextField>(badge.getChildByName("time"))->text();
}

TEST(ProfilePicture, ReplaceHidesThePlaceholderAndSitsJustAboveItWithItsGeometry)
{
    rt::testing::ManualLoop loop;
    auto parent = rt::Sprite::create();
    auto below = rt::Sprite::create();
    auto old = SymbolLibrary::instance().create("ProfilePictureClip");
    auto above = rt::Sprite::create();
    parent->addChild(below);
    parent->addChild(old);
    parent->addChild(above);
    old->setX(12);
    old->setY(30);
    old->setWidth(50);
    old->setHeight(50);

    // Replacing the same placeholder twice shows that it keeps its slot. The children end as below
    // 0, old 1, timed 2, untouched 3, above 4: the second badge goes in at old + 1 and pushes the
    // first one up.
    auto untouched = ProfilePicture::replace(old, {}, {}, "vip");
    std::string time = "3h";
    auto timed = ProfilePicture::replace(old, {}, {}, "white", &time);

    EXPECT_TRUE(old->parent() == parent);
    EXPECT_FALSE(old->visible());
    EXPECT_EQ(parent->getChildIndex(timed), parent->getChildIndex(old) + 1);
    EXPECT_EQ(parent->getChildIndex(untouched), parent->getChildIndex(timed) + 1);
    EXPECT_DOUBLE_EQ(untouched->x(), 12);
    EXPECT_DOUBLE_EQ(untouched->width(), 50);
    EXPECT_EQ(untouched->currentLabel(), "vip");
    EXPECT_EQ(timed->currentLabel(), "white");
    // A newly built clip supplies the designer's own text, so the test needs no copy of it to
    // prove that a null time changes nothing.
    auto fresh = SymbolLibrary::instance().createAs<rt::MovieClip>("ProfilePictureClip");
    EXPECT_EQ(timeText(*untouched), timeText(*fresh));
    EXPECT_EQ(timeText(*timed), "3h");
}

TEST(ProfilePicture, CreatePlacesAFreeBadgeInItsFrame)
{
    rt::testing::ManualLoop loop;
    auto badge = ProfilePicture::create({}, {}, 5, 6, 40, "vip");
    EXPECT_FALSE(badge->parent());
    EXPECT_DOUBLE_EQ(badge->width(), 40);
    EXPECT_DOUBLE_EQ(badge->height(), 40);
    EXPECT_DOUBLE_EQ(badge->y(), 6);
    EXPECT_EQ(badge->currentLabel(), "vip");
}

TEST(ProfilePicture, ReplaceMyPictureTakesTheFrameGivenElseWhiteWithoutAVipPlayer)
{
    rt::testing::ManualLoop loop;
    // The "white" cases below hold only without a VIP player, so the test stops here if an earlier
    // one left a game behind.
    ASSERT_EQ(Game::instance(), nullptr);
    // The platform library is configured, with nobody signed in.
    ASSERT_TRUE(brim::testing::configureOffline(loop.loop()));
    auto parent = rt::Sprite::create();
    auto old = SymbolLibrary::instance().create("ProfilePictureClip");
    parent->addChild(old);
    struct Case {
        const char* name;
        std::string frame;
        const char* time;
        const char* label;
    } cases[] = {
        {"no frame, nobody signed in", "", nullptr, "white"},
        {"a frame given", "vip", nullptr, "vip"},
        {"a time given", "", "2d", "white"},
    };
    for (const auto& c : cases) {
        std::string time = c.time ? c.time : "";
        // A null pointer, not an empty string, is what says "no time", so the pointer is passed
        // only for a case that has one. `old` stays in the parent between cases, so each new badge
        // takes the place just above it.
        auto badge = ProfilePicture::replaceMyPicture(old, c.frame, c.time ? &time : nullptr);
        EXPECT_EQ(badge->currentLabel(), c.label) << c.name;
        EXPECT_EQ(badge->parent(), parent) << c.name;
        EXPECT_EQ(parent->getChildIndex(badge), parent->getChildIndex(old) + 1) << c.name;
        if (c.time) {
            EXPECT_EQ(timeText(*badge), c.time) << c.name;
        }
    }
    EXPECT_FALSE(old->visible());
    brim::testing::settleAndReset(loop.loop());
}

} // namespace
} // namespace brimble
