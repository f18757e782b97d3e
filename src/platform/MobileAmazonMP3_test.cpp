/*
 * Checks which store page is opened for a song, by catching the navigation request instead of
 * following it. Every case runs under both an iOS and an Android profile, since the handler is
 * expected to see a request on Android and none on iOS.
 */
#include "platform/MobileAmazonMP3.h"

#include "media/Song.h"
#include "platform/native/AirAmazonMP3.h"
#include "platform/native/halves/AirAmazonMP3.h"
#include "runtime/extension/NativeExtension.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/net/Navigation.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

TEST(MobileAmazonMP3Test, OpensTheAlbumElseTheTrackElseASearch)
{
    rt::testing::ManualLoop loop;
    native::AirAmazonMP3::registerHalf();
    std::vector<std::string> opened;
    rt::setNavigationHandler([&](const rt::URLRequest& r, const std::string&) { opened.push_back(r.url()); });
    struct Case {
        const char* name;
        rt::Value data;
        const char* path;
    };
    // With both ids the album wins and the track becomes its highlight. The second row's album id
    // is empty rather than absent, and must still fall through to the track.
    const Case cases[] = {
        {"album and track", rt::Value::object({{"albumASIN", "ALBUM1"}, {"trackASIN", "TRACK1"}}),
            "/album/ALBUM1/highlight:TRACK1?tag=ref"},
        {"track only", rt::Value::object({{"albumASIN", ""}, {"trackASIN", "TRACK1"}}), "/track/TRACK1?tag=ref"},
        {"neither", rt::Value::object({{"artist", "Artist"}, {"title", "Title"}}),
            "/artist#search/Artist Title?tag=ref"},
    };
    for (const char* profile : {"iPhone5", "Android"}) {
        rt::Capabilities::useProfile(profile);
        AirAmazonMP3::resetForTesting();
        for (const Case& c : cases) {
            opened.clear();
            auto song = std::make_shared<Song>(c.data);
            MobileAmazonMP3("ref").openSong(*song);
            if (std::string(profile) == "iPhone5") {
                EXPECT_TRUE(opened.empty()) << c.name;
                continue;
            }
            // ASSERT ends the test here on a wrong count, so opened[0] below is not read from an
            // empty vector.
            ASSERT_EQ(opened.size(), 1u) << c.name;
            EXPECT_NE(opened[0].find(c.path), std::string::npos) << c.name << ": " << opened[0];
        }
    }
    // The handler refers to the local vector, so it must be gone before that vector is.
    rt::setNavigationHandler(nullptr);
    AirAmazonMP3::resetForTesting();
    rt::NativeExtensionRegistry::clear();
    rt::Capabilities::useProfile("Desktop");
}

} // namespace
} // namespace brimble
