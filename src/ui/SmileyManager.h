#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt {
class Bitmap;
class MovieClip;
} // namespace rt

namespace brimble {

// The chat's smiley images by name: each labelled frame of the smiley set is rendered once, and
// every request wraps the stored picture in a new bitmap. Never instantiated.
class SmileyManager {
public:
    SmileyManager() = delete;

    // Smiley name → its text code, in the chat's order.
    static const std::vector<std::pair<std::string, std::string>>& SMILEYS_REPLACEMENTS();
    // The art symbol of the compiled-in set.
    static constexpr std::string_view CONTAINER_SYMBOL = "SmileyContainer";

    // Loads the smileys once, when the first session of the run has started.
    static void init();
    // Installs the compiled-in set at once.
    static void loadSmileys();
    // A new bitmap over the smiley's picture; a 45 by 45 white square, logged, for an unknown name.
    static std::shared_ptr<rt::Bitmap> getSmiley(std::string_view name);

    static bool initialized();
    static void resetForTesting();

private:
    static void splitSmileys();
};

} // namespace brimble
