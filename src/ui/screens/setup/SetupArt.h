#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace rt {
class DisplayObject;
class MovieClip;
class Shape;
class TextField;
} // namespace rt

namespace brimble {

class Genre;

// What the game set-up screens share: translated texts, the full-stage background, the tap
// sound, the challenge-limit check and where a row's picture goes.
class SetupArt {
public:
    SetupArt() = delete;

    // The translation, fitted and centred; nothing for a missing field.
    static void translate(
        const std::shared_ptr<rt::TextField>& field, std::string_view key, bool resize = true, bool center = true);
    // A stage-sized rectangle of that colour, cached as a bitmap.
    static std::shared_ptr<rt::Shape> background(std::uint32_t color);
    // The blue title bar of the set-up screens: the translated title, scaled to the stage's width,
    // its back button calling `onBack` while `owner` lives.
    static std::shared_ptr<rt::MovieClip> blueHeader(
        std::string_view titleKey, const std::weak_ptr<const void>& owner, std::function<void()> onBack);
    // The toolkit's scale ratio, 1 before it is known.
    static double scaleRatio();
    static void playClickSound();
    // The controller's limit check; refused, it has shown its popup. No controller: allowed.
    static bool canStartNewChallenge(bool isFacebook);
    // The frame's `picture` child when it has one, else the frame itself.
    static std::shared_ptr<rt::DisplayObject> pictureHolder(const std::shared_ptr<rt::DisplayObject>& frame);
    // The playlists' ids as integers, in order (0 for one without a numeric id).
    static std::vector<int> genreIds(const std::vector<std::shared_ptr<Genre>>& genres);
};

} // namespace brimble
