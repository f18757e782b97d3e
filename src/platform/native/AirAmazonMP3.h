#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace rt {
class ExtensionContext;
class StatusEvent;
} // namespace rt

namespace brimble {

// The music-store extension: albums, tracks and searches in the store's app or its web store.
// Supported on Android devices only; elsewhere every operation returns at once.
class AirAmazonMP3 {
public:
    static constexpr const char* EXTENSION_ID = "com.corvane.AirAmazonMP3";

    // The web store's base address (scheme and host) by country: "us", "gb", "de", "fr", "es",
    // "it", "jp". Settings of the deployment.
    static std::map<std::string, std::string>& COUNTRY_TO_WEB_STORE();

    static AirAmazonMP3& getInstance();
    static bool isSupported();
    ~AirAmazonMP3();

    bool logEnabled {true};
    std::string country {"us"};

    void showAlbumDetails(const std::optional<std::string>& albumASIN,
        const std::optional<std::string>& autoPlayTrackASIN = std::nullopt,
        const std::optional<std::string>& referrerName = std::nullopt);
    void showTrackDetails(
        const std::optional<std::string>& trackASIN, const std::optional<std::string>& referrerName = std::nullopt);
    void search(const std::string& searchString, const std::optional<std::string>& referrerName = std::nullopt);
    bool hasAmazonMP3App();

    // Letters and digits only, at most 10; none for a missing or empty id.
    static std::optional<std::string> sanitizeASIN(const std::optional<std::string>& asin);

    static void resetForTesting();

private:
    AirAmazonMP3();
    void openWebStore(const std::string& path, const std::optional<std::string>& referrerName);
    void onStatus(rt::StatusEvent& event);
    void log(const std::string& message) const;

    std::shared_ptr<rt::ExtensionContext> _context;
    std::shared_ptr<bool> _alive {std::make_shared<bool>(true)};
};

} // namespace brimble
