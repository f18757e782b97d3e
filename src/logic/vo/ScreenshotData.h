#pragma once

#include <memory>
#include <optional>
#include <string>

namespace rt {
class BitmapData;
}

namespace brimble {

// A screenshot with its texts, handed to the screenshot publishing flow.
class ScreenshotData {
public:
    std::shared_ptr<rt::BitmapData> screenshot;
    std::string description;
    // The social-network tagging data: a JSON list of tagged user ids;
    // none without a player to tag.
    std::optional<std::string> tags;
    std::string twitterDefaultText;
};

} // namespace brimble
