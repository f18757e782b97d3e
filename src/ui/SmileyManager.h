#pragma once

#include <cstddef>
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
    // Where the newer set is downloaded from once a session has started: JSON of the form
    // {"smileys": {name: base64 PNG}}. Empty: the compiled-in set only.
    static inline std::string remoteSetUrl;
    // A bigger set, or a bigger image in it, is refused and the current set kept.
    static constexpr std::size_t MAX_REMOTE_BYTES = 2u * 1024 * 1024;
    static constexpr int MAX_REMOTE_SIDE = 256;
    // The side the chat lays a smiley out at; each set's pictures are kept at twice that, whatever
    // size a downloaded picture had, so that the board and the bubbles measure the same either way.
    static constexpr int LAYOUT_SIDE = 45;

    // Loads the smileys once, when the first session of the run has started.
    static void init();
    // Installs the compiled-in set at once and starts the download of the newer one; the newer
    // set replaces it only when every entry is a PNG and every smiley name is there.
    static void loadSmileys();
    // A new bitmap over the smiley's picture; a 45 by 45 white square, logged, for an unknown name.
    static std::shared_ptr<rt::Bitmap> getSmiley(std::string_view name);

    static bool initialized();
    static void resetForTesting();

private:
    static void splitSmileys();
};

} // namespace brimble
