#include "SdkAds.h"

#include "Call.h"

#include <atomic>
#include <cstdlib>

namespace devserver {

namespace {

// A whole number of points in 1..4096, or none.
std::optional<int> points(const std::optional<std::string>& text)
{
    if (!text || text->empty() || text->size() > 4)
        return std::nullopt;
    for (char c : *text) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    int value = std::atoi(text->c_str());
    return value >= 1 && value <= 4096 ? std::optional<int>(value) : std::nullopt;
}

} // namespace

Reply SdkAds::fill(const Call& call)
{
    static std::atomic<long> served {0};
    auto format = call.param("format");
    auto unit = call.param("unit");
    if (!format || (*format != "banner" && *format != "interstitial"))
        return Reply::error(400, "\"format\" must be banner or interstitial");
    if (!unit || unit->empty())
        return Reply::error(400, "\"unit\" is missing");
    auto width = points(call.param("width"));
    auto height = points(call.param("height"));
    if (!width || !height)
        return Reply::error(400, "\"width\" and \"height\" must be whole points from 1 to 4096");
    const bool banner = *format == "banner";
    const std::string id = std::string(banner ? "banner-" : "interstitial-") + std::to_string(++served);
    nlohmann::ordered_json creative;
    creative["id"] = id;
    creative["width"] = *width;
    creative["height"] = *height;
    creative["color"] = banner ? "#2E86DE" : "#8E44AD";
    creative["text"] = banner ? "Brimble: play the weekly quiz" : "Brimble premium: no ads, more playlists";
    std::string host = call.header("Host");
    creative["clickUrl"]
        = "https://" + (host.empty() ? std::string("127.0.0.1") : host) + "/ads/landing?creative=" + id;
    if (banner) {
        creative["refreshMs"] = 30000;
    } else {
        // A loaded full-screen ad keeps an hour; shown, it closes by itself after three seconds.
        creative["expiresInMs"] = 3600000;
        creative["closeAfterMs"] = 3000;
    }
    return Reply::json(creative);
}

Reply SdkAds::landing(const Call& call)
{
    Reply reply;
    reply.contentType = "text/html; charset=utf-8";
    reply.body = "<!DOCTYPE html><html><head><title>Brimble ad</title></head><body><p>An ad of the local ad network"
        + std::string(call.param("creative") ? "." : ", of no creative.") + "</p></body></html>";
    return reply;
}

} // namespace devserver
