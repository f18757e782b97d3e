#pragma once

#include <memory>
#include <string>

namespace rt {
class DisplayObject;
class MovieClip;
} // namespace rt

namespace brimble {

// Makes the profile-picture badge shown for players: the designer's ProfilePictureClip in a
// frame style, filled with the player's platform picture or else the social network's.
// Never instantiated.
class ProfilePicture {
public:
    ProfilePicture() = delete;

    // A new badge, in no parent.
    static std::shared_ptr<rt::MovieClip> create(const std::string& brimId, const std::string& fbId, double x, double y,
        double size, const std::string& frame = DEFAULT_FRAME);
    // A new badge just above `old` in its parent, with old's size and place; `old` is hidden.
    // A null `time` leaves the badge's own text.
    static std::shared_ptr<rt::MovieClip> replace(const std::shared_ptr<rt::DisplayObject>& old,
        const std::string& brimId, const std::string& fbId, const std::string& frame = DEFAULT_FRAME,
        const std::string* time = nullptr);
    // replace for the signed-in player; without a frame "vip" for a VIP player, else "white".
    static std::shared_ptr<rt::MovieClip> replaceMyPicture(const std::shared_ptr<rt::DisplayObject>& old,
        const std::string& frame = {}, const std::string* time = nullptr);

private:
    static constexpr const char* DEFAULT_FRAME = "white";
};

} // namespace brimble
