#pragma once

#include "async/Future.h"
#include "runtime/loop/EventDispatcher.h"
#include "runtime/values/Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt {
class BitmapData;
class ByteArray;
class Event;
class URLLoader;
} // namespace rt

namespace brimble {

class MultipartURLLoader;

// Publishes one screenshot, with the player's comment and the friends tagged on it, as a photo in
// the player's album on the social network: the photo and publish permissions first, the album
// made once (its id kept in the player's record), then the picture, shrunk to at most 640 pixels
// high and encoded as JPEG, posted as a multipart form. Each publish() ends in exactly one of the
// outcome events.
class FacebookScreenshotUploader : public rt::EventDispatcher,
                                   public std::enable_shared_from_this<FacebookScreenshotUploader> {
public:
    static constexpr std::string_view PERMISSION_DENIED_ERROR_EVENT = "PERMISSION_DENIED_ERROR_EVENT";
    static constexpr std::string_view ALBUM_CREATION_ERROR_EVENT = "ALBUM_CREATION_ERROR_EVENT";
    static constexpr std::string_view PICTURE_UPLOAD_ERROR_EVENT = "PICTURE_UPLOAD_ERROR_EVENT";
    // Never dispatched here; listeners may still name it.
    static constexpr std::string_view COMMENT_UPLOAD_ERROR_EVENT = "COMMENT_UPLOAD_ERROR_EVENT";
    static constexpr std::string_view PUBLISH_SUCCESS_EVENT = "PUBLISH_SUCCESS_EVENT";

    static constexpr std::string_view ALBUM_NAME = "Brimble";
    // The product's page for playing the game.
    static const std::string& ALBUM_DESCRIPTION();
    static constexpr int MAX_HEIGHT = 640;
    static constexpr int JPEG_QUALITY = 90;

    FacebookScreenshotUploader(
        std::shared_ptr<rt::BitmapData> screenshot, std::optional<std::string> tags, std::string comment = {});
    ~FacebookScreenshotUploader() override;

    void publish();

    // The picture as posted: shrunk to at most 640 pixels high (never enlarged), then encoded.
    std::shared_ptr<rt::ByteArray> getScreenshotBytesArray();

    const std::shared_ptr<rt::BitmapData>& screenshot() const { return _screenshot; }
    const std::string& comment() const { return _comment; }
    const std::optional<std::string>& tags() const { return _tags; }
    const std::optional<std::string>& albumId() const { return _albumId; }
    const std::optional<std::string>& pictureId() const { return _pictureId; }

private:
    using GraphCallback = void (FacebookScreenshotUploader::*)(const rt::Value&);
    using Step = void (FacebookScreenshotUploader::*)();
    using Fields = std::vector<std::pair<std::string, std::string>>;

    void askPhotoPermission();
    void onPhotoPermissionSuccess();
    void onPhotoPermissionFail();
    void askPublishPermission();
    void onFacebookPermissionSuccess();
    void onFacebookPermissionFail();
    // Goes on at once when the permission is held; otherwise asks for it behind the loading screen.
    void askPermission(bool held, const std::string& kind, const std::function<FuturePtr<rt::Value>()>& ask,
        Step granted, Step refused);
    void createAlbum();
    void requestNewAlbum();
    void onAlbumCreated(const rt::Value& answer);
    void uploadPicture();
    void onPictureUploaded(const rt::Value& answer);

    void callGraphApi(const std::string& urlPath, GraphCallback callback, Fields fields, const std::string& method);
    void listenTo(const std::shared_ptr<rt::URLLoader>& loader);
    void forget(const std::shared_ptr<rt::URLLoader>& loader);
    void graphApiCallback(const std::shared_ptr<rt::URLLoader>& loader);
    void onLoaderIOError(const std::shared_ptr<rt::URLLoader>& loader, const rt::Event& event);
    void answer(const rt::Value& value);

    void finish(std::string_view type);

    std::shared_ptr<rt::BitmapData> _screenshot;
    std::string _comment;
    std::optional<std::string> _tags;
    std::optional<std::string> _albumId;
    std::optional<std::string> _pictureId;
    GraphCallback _graphCallback {nullptr};
    std::shared_ptr<rt::URLLoader> urlLoader;
    std::shared_ptr<MultipartURLLoader> _multipart;
    std::vector<rt::ListenerId> _loaderListeners;
    // The photo refused for an album the network no longer knows is posted once more, to a new one.
    bool _retriedWithNewAlbum {false};
    // Declared last so that it goes first: every pending callback tests it.
    std::shared_ptr<int> _alive {std::make_shared<int>(0)};
};

} // namespace brimble
