#pragma once

#include "platform/native/common/TestSeams.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brimble::native {

// The device capabilities extension's native half, on the simulated device: the apps it has are
// the listed schemes, addresses leave through the desktop's opener (http, https, mailto only), a
// referral link resolves to the store's web domain only. The desktop has no message or tweet
// composer: a text message goes to a test's recorder and its composer closes at once ("DISMISS");
// a tweet goes there with its picture as a PNG file, and nothing is sent.
class AirCapabilities {
public:
    static constexpr const char* EXTENSION_ID = "com.corvane.AirCapabilities";
    static void registerHalf();

    // Opens the first address that can be opened, else the store address; whether one opened.
    static bool openApplication(const std::vector<std::string>& urls, const std::string* appStoreURL);
    struct Tweet {
        std::optional<std::string> text;
        std::vector<std::uint8_t> png; // empty: no picture
    };
    // Where a test's recorders of the tweets and the text messages handed to the composer go.
    static RecorderSeam<Tweet>& composedTweetSeam();
    static RecorderSeam<std::string>& composedMessageSeam();
};

} // namespace brimble::native
