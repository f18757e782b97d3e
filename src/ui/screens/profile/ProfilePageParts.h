#pragma once

#include "async/Either.h"
#include "async/Failure.h"
#include "runtime/values/Value.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace rt {
class BitmapData;
class DisplayObject;
class MovieClip;
class Sprite;
} // namespace rt

namespace brimble {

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
    static void addProfilePicture(const std::shared_ptr<rt::BitmapData>& data, const std::shared_ptr<rt::DisplayObject>& container);
    // A smoothed photo of `size` by `size` at the clip's origin.
    static void addPhoto(
        const std::shared_ptr<rt::BitmapData>& data, const std::shared_ptr<rt::DisplayObject>& container, double size);

    // The editors' header buttons in place of the back button, with the title fitted between them.
    static std::pair<std::shared_ptr<rt::MovieClip>, std::shared_ptr<rt::MovieClip>> addCancelAndSave(
        const std::shared_ptr<rt::MovieClip>& header, std::function<void()> onCancel, std::function<void()> onSave);
    // "length/150" of a description.
    static std::string descriptionCounter(std::string_view description, int maximum);
    // A save that went through goes back; a user-name refusal marks the view's user-name field wrong.
    static void onSaveResult(const Either<Failure, rt::Value>& result, const std::shared_ptr<rt::MovieClip>& view);
};

} // namespace brimble
