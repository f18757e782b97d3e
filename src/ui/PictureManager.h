#pragma once

#include "ui/UIUtils.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace rt {
class BitmapData;
class DisplayObject;
class Loader;
} // namespace rt

namespace brimble {

class Song;

// A function of (picture, container) that PictureManager can hand a `Picture` to: a BitmapData, or
// in the loader mode a Loader.
template<typename F, typename Picture>
concept PictureHandler
    = requires(F& f, const std::shared_ptr<Picture>& picture, const std::shared_ptr<rt::DisplayObject>& container)
{
    f(picture, container);
};

// Loads the remote pictures the screens show (players, song artwork, generic and shop images)
// and keeps the decoded ones in four bounded caches. A callback gets the picture and the caller's
// container: at once on a cache hit, from the load's completion otherwise. A player's picture, an
// artwork or a shop image (a playlist's cover) that cannot be had (no address, a failed load) is
// drawn from its id instead (GeneratedPicture), so that no holder is left showing the art's grey
// placeholder; other images give no callback on a failure. Every failed load is logged with the
// address it was asked for. Pictures are refused from their file's header, before decoding, when
// wider or higher than MAX_PICTURE_SIDE.
// Never instantiated.
class PictureManager {
public:
    PictureManager() = delete;

    static constexpr const char* TAG = "PictureManager";
    // Wider or higher pictures are refused: they would cost more memory than any screen shows.
    static constexpr int MAX_PICTURE_SIDE = 2048;
    // The sides of the pictures drawn in place of missing ones: players' small and big, covers.
    static constexpr int PICTURE_SIDE = 70;
    static constexpr int BIG_PICTURE_SIDE = 170;
    static constexpr int COVER_SIDE = 180;

    using LoaderCallback
        = std::function<void(const std::shared_ptr<rt::Loader>&, const std::shared_ptr<rt::DisplayObject>&)>;

    // What artwork and generic images hand out: a bitmap, or in the loader mode a Loader of the
    // caller's own.
    class Callback {
    public:
        Callback() = default;
        template<PictureHandler<rt::BitmapData> F>
        Callback(F f)
            : _bitmap(std::move(f))
        {
        }
        // A function that takes either is a bitmap handler.
        template<PictureHandler<rt::Loader> F>
        requires(!PictureHandler<F, rt::BitmapData>) Callback(F f)
            : _loader(std::move(f))
        {
        }
        explicit operator bool() const { return _bitmap || _loader; }
        const UIUtils::PictureCallback& bitmap() const { return _bitmap; }
        const LoaderCallback& loader() const { return _loader; }

    private:
        UIUtils::PictureCallback _bitmap;
        LoaderCallback _loader;
    };

    // Settings: the entry count of each cache (the oldest entry goes first; it is only let go
    // of, never disposed, so a view still showing it keeps its pixels), and the social network's
    // picture service, to which the id and "/picture" are appended.
    static inline std::size_t cacheLimit {200};
    static inline std::string graphBaseUrl {"https://graph.facebook.com/"};

    static void loadMyUserPicture(
        UIUtils::PictureCallback callback = {}, const std::shared_ptr<rt::DisplayObject>& container = {});
    static void loadOtherUserPicture(const std::string& facebookId = {}, const std::string& grandoId = {},
        UIUtils::PictureCallback callback = {}, const std::shared_ptr<rt::DisplayObject>& container = {},
        bool useBigPicture = false);
    static bool loadGrandoPicture(const std::string& grandoId, const std::string& grandoPictureUrl,
        UIUtils::PictureCallback callback = {}, const std::shared_ptr<rt::DisplayObject>& container = {},
        bool useBigPicture = false);
    static void loadPlayerPicture(const std::string& userId, const std::string& picUrl,
        UIUtils::PictureCallback callback = {}, const std::shared_ptr<rt::DisplayObject>& container = {},
        bool useBigPicture = false);

    static void loadArtwork(const Song* song, Callback callback = {},
        const std::shared_ptr<rt::DisplayObject>& container = {}, bool returnLoader = false);
    static void resetArtwork();
    static void loadImage(const std::string& imageUrl, Callback callback = {},
        const std::shared_ptr<rt::DisplayObject>& container = {}, bool returnLoader = false,
        bool isTransparent = false);
    static void resetImages();
    static void resetProfileImages();
    static void loadShopImage(const std::string& imageUrl, UIUtils::PictureCallback callback = {},
        const std::shared_ptr<rt::DisplayObject>& container = {}, bool isTransparent = false);
    static void clearShopCache();

    // Pictures still on their way.
    static std::size_t loadsInFlight();
    // How many entries each cache holds now (player pictures, artwork, images, shop images).
    static std::size_t cachedPlayerPictures();
    static std::size_t cachedArtwork();
    static std::size_t cachedImages();
    static std::size_t cachedShopImages();

private:
    static void loadFacebookFriendPicture(const std::string& facebookId, UIUtils::PictureCallback callback,
        const std::shared_ptr<rt::DisplayObject>& container, bool useBigPicture);
    static std::string getProfilePictureUrlFromFacebookId(const std::string& facebookId);
    static std::shared_ptr<rt::Loader> cloneStoredLoader(const std::shared_ptr<rt::Loader>& loader);
};

} // namespace brimble
