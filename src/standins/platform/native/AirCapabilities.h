// Stand-in for the capabilities extension, kept to the operations the start-up and the feature
// popups call.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace brimble {

// The capabilities extension's device facts, read from the runtime's description of the device.
class AirCapabilities {
public:
    static AirCapabilities& instance();

    // The hardware model ("iPhone7,2").
    std::string getDeviceModel() const;
    // The version of the operating system ("8.1.3"): the first part of the system text that
    // starts with a digit, or the whole text when none does.
    std::string getOSVersion() const;

    // The device's tweet and text-message composers; a desktop has neither until a test says so.
    bool hasTwitterEnabled() const { return twitterEnabled; }
    bool hasSmsEnabled() const { return smsEnabled; }
    // Opens the composer with the message; recorded.
    void sendMsgWithTwitter(const std::string& message) { tweets.push_back(message); }
    void sendMsgWithSms(const std::string& message, const std::optional<std::string>& recipient)
    {
        (void)recipient;
        textMessages.push_back(message);
    }

    // Whether an app on the device handles the scheme ("youtube://").
    bool canOpenURL(const std::string& scheme) const
    {
        for (const auto& s : openableSchemes)
            if (s == scheme)
                return true;
        return false;
    }
    // Hands the address to the device; recorded.
    void openURL(const std::string& url) { openedURLs.push_back(url); }

    // Whether the device's Twitter composer takes a picture.
    bool canPostPictureOnTwitter() const { return twitterPictures; }

    bool twitterPictures {false};
    std::vector<std::string> openableSchemes;
    std::vector<std::string> openedURLs;
    bool twitterEnabled {false};
    bool smsEnabled {false};
    std::vector<std::string> tweets;
    std::vector<std::string> textMessages;

    static void resetForTesting()
    {
        AirCapabilities& self = instance();
        self.twitterEnabled = self.smsEnabled = self.twitterPictures = false;
        self.tweets.clear();
        self.openableSchemes.clear();
        self.openedURLs.clear();
        self.textMessages.clear();
    }

private:
    AirCapabilities() = default;
};

} // namespace brimble
