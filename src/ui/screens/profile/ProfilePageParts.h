#pragma once

#include "async/Either.h"
#include "async/Failure.h"
#include "runtime/values/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt {
class BitmapData;
class StageText;
class TextField;
class DisplayObject;
class DisplayObjectContainer;
class MovieClip;
class Shape;
class Sprite;
} // namespace rt

namespace brimble {

class KivTextField;
class NativeText;
class Song;
class Subscriptions;

// What the profile pages and the profile editors build alike: the header over a scrolled layer, the
// pictures, and the editors' Cancel and Save buttons with the outcome of a save.
class ProfilePageParts {
public:
    ProfilePageParts() = delete;

    struct Page {
        std::shared_ptr<rt::MovieClip> header;
        std::shared_ptr<rt::Sprite> scrollableContent;
    };
    // The default background, then the header titled `titleKey` and the scrolled layer under it,
    // both scaled to the stage width; the layer is added first when `layerBelowHeader`.
    static Page addPage(rt::Sprite& screen, std::string_view titleKey, bool layerBelowHeader = true);

    // A player's picture, smoothed and scaled so that its shorter side fits the profile frame.
    static void addProfilePicture(
        const std::shared_ptr<rt::BitmapData>& data, const std::shared_ptr<rt::DisplayObject>& container);
    // A smoothed photo of `size` by `size` at the clip's origin.
    static void addPhoto(
        const std::shared_ptr<rt::BitmapData>& data, const std::shared_ptr<rt::DisplayObject>& container, double size);

    // The editors' header buttons in place of the back button, with the title fitted between them.
    static std::pair<std::shared_ptr<rt::MovieClip>, std::shared_ptr<rt::MovieClip>> addCancelAndSave(
        const std::shared_ptr<rt::MovieClip>& header, std::function<void()> onCancel, std::function<void()> onSave);
    // What a sub-page does on each stay on the stage: the device's back key goes to `back` and its
    // timed analytics event runs, both held by `stay` so that they end with the stay.
    static void showPage(Subscriptions& stay, std::function<void()> back, const std::string& timedEvent);

    // The rows panel of the profile lists: 606 wide and `rows` × `rowHeight` tall, square at the top
    // and rounded at the bottom.
    static std::shared_ptr<rt::Shape> listBackground(int rows, double rowHeight);
    // The grey and white separator pair at `position`; none where the panel ends within 5 units
    // below it, which leaves the last row without one. The two lines, grey first, or none.
    static std::pair<std::shared_ptr<rt::Shape>, std::shared_ptr<rt::Shape>> addSeparators(
        rt::DisplayObjectContainer& panel, double position);
    // A liked-song row (`MusicCompatibilityLikeItem`): artist, title, play button; the row takes the
    // taps itself. The cover is asked for and drawn only while `stillShows` says the row shows that
    // song: a row refilled with another song before its cover came keeps the new song's cover.
    static void fillLikeItem(const std::shared_ptr<rt::MovieClip>& row, const std::shared_ptr<Song>& song,
        std::function<bool()> stillShows = {});
    // A cover in the shape of the album frame, centred in the clip, replacing what the clip held.
    static void addCover(
        const std::shared_ptr<rt::BitmapData>& data, const std::shared_ptr<rt::DisplayObject>& container);

    // Tells a tap on a list row from a drag: a row that moved 11 stage pixels or more between the
    // press and the release was dragged.
    class TapFilter {
    public:
        void press(const rt::DisplayObject& row);
        // Whether the release on `row` is a tap; the pressed row is forgotten either way.
        bool release(const rt::DisplayObject& row);

    private:
        const rt::DisplayObject* _row {nullptr};
        int _position {0};
    };

    // "length/150" of a description.
    static std::string descriptionCounter(std::string_view description, int maximum);
    // The user-name input keeps to what a user name may hold, so it drops or lower-cases some keys as
    // they are typed: each such key puts the rule into the field's label, and the field in its wrong
    // state until a key that a name may hold. The input holds the listener.
    static void tellUserNameRules(const std::shared_ptr<rt::StageText>& input,
        const std::shared_ptr<rt::TextField>& label, const std::shared_ptr<KivTextField>& field);
    // The editors' native inputs float over the page and hold the keyboard apart from the page's own
    // text field: whichever of them takes the focus takes it from the other, so that the letters go
    // where the caret shows.
    static void oneFocus(
        const std::vector<std::shared_ptr<NativeText>>& inputs, const std::shared_ptr<rt::TextField>& field);
    // Whether a user name may hold the character as typed: lower-case a to z, digits, "_" and ".".
    static bool userNameMayHold(std::uint32_t charCode);
    // A save that went through goes back; a user-name refusal marks the view's user-name field wrong.
    static void onSaveResult(const Either<Failure, rt::Value>& result, const std::shared_ptr<rt::MovieClip>& view);
};

} // namespace brimble
