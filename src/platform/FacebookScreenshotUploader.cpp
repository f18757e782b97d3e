/*
 * Publishes a screenshot as a photo in an album of the player through the graph API, as a chain of
 * steps in which the outcome of one starts the next. It makes sure of the photo permission, then
 * the publish permission, takes the stored album or creates one, and uploads the picture as a
 * multipart form. Success and failure both end in finish, which dispatches one event type for the
 * listener. Album creation and upload share a single callback slot and a single list of listener
 * ids, so only one request may be under way at a time. Listeners and permission callbacks hold a
 * weak token of the uploader and do nothing to it once it is gone.
 */
#include "platform/FacebookScreenshotUploader.h"

#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/IJsonUtil.h"
#include "core/settings/GameConfig.h"
#include "logic/controller/ScreenshotController.h"
#include "logic/controller/SessionController.h"
#include "platform/images/JpegFastEncoder.h"
#include "platform/net/MultipartURLLoader.h"
#include "runtime/display/BitmapData.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/Event.h"
#include "runtime/loop/IOErrorEvent.h"
#include "runtime/net/URLLoader.h"
#include "runtime/net/URLRequest.h"
#include "runtime/net/URLVariables.h"
#include "runtime/values/ByteArray.h"
#include "runtime/values/Error.h"
#include "runtime/values/Text.h"

#include <algorithm>

namespace brimble {

namespace {

constexpr const char* LOG_TITLE = "FacebookScreenshotUploader";
constexpr const char* TRACKING_REF = "screenshot upload";
constexpr const char* PICTURE_NAME = "picture.jpg";
// The graph API's code for a parameter it refuses, here the album the photo is posted to.
constexpr int UNKNOWN_ALBUM_CODE = 100;

// Ends in a slash, so the paths added to it start without one, as in "me/albums".
std::string graphBase()
{
    return GameConfig::GRAPH_URL + "/";
}

std::string accessToken()
{
    ScreenshotController* screenshots = ScreenshotController::instance();
    return screenshots ? screenshots->getAccessToken().value_or("") : std::string();
}

// The id of a graph answer when it has a usable one: not null, empty or zero.
std::optional<std::string> answerId(const rt::Value& answer)
{
    rt::Value id = answer.get("id");
    if (!id.toBoolean())
        return std::nullopt;
    return id.toString();
}

// Gives an empty text when the answer has no error, a text error as it is, and an object as JSON.
// An error that cannot be written as JSON falls back to its plain text form, so logging a failure
// does not throw.
std::string errorText(const rt::Value& answer)
{
    rt::Value error = answer.get("error");
    if (error.isUndefined())
        return {};
    if (error.isString())
        return error.toString();
    try {
        return rt::JSON::stringify(error);
    } catch (const rt::Error&) {
        return error.toString();
    }
}

// Decodes a graph answer with the game's codec; none when it is not JSON.
std::optional<rt::Value> decode(const std::string& text)
{
    try {
        IGame* game = IGame::instance();
        if (game && game->jsonUtil())
            return game->jsonUtil()->decode(text);
        return rt::JSON::parse(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void showLoadingScreen()
{
    if (IGame* game = IGame::instance())
        game->showLoadingScreen();
}

void removeLoadingScreen()
{
    if (IGame* game = IGame::instance())
        game->removeLoadingScreen();
}

} // namespace

const std::string& FacebookScreenshotUploader::ALBUM_DESCRIPTION()
{
    return GameConfig::FACEBOOK_APP_PAGE_URL;
}

FacebookScreenshotUploader::FacebookScreenshotUploader(
    std::shared_ptr<rt::BitmapData> screenshot, std::optional<std::string> tags, std::string comment)
    : _screenshot(std::move(screenshot))
    , _comment(std::move(comment))
    , _tags(std::move(tags))
{
}

FacebookScreenshotUploader::~FacebookScreenshotUploader()
{
    forget(urlLoader);
    if (urlLoader)
        urlLoader->close();
    if (_multipart) {
        forget(_multipart->loader());
        _multipart->dispose();
    }
}

void FacebookScreenshotUploader::publish()
{
    Logger::info(LOG_TITLE, "Start publishing");
    askPhotoPermission();
}

void FacebookScreenshotUploader::askPhotoPermission()
{
    SessionController* session = SessionController::instance();
    if (!session)
        Logger::warn(LOG_TITLE, "No session to ask permissions with");
    // Without a session the first argument is false and askPermission refuses before it calls the
    // lambda, so the null pointer captured there is never used.
    askPermission(
        session && session->hasFacebookPhotoPermissions(), "photo",
        [session] { return session->askFacebookPhotoPermissionsIfNecessary(TRACKING_REF); },
        &FacebookScreenshotUploader::onPhotoPermissionSuccess, &FacebookScreenshotUploader::onPhotoPermissionFail);
}

void FacebookScreenshotUploader::onPhotoPermissionSuccess()
{
    Logger::info("Player gave photo permission");
    askPublishPermission();
}

void FacebookScreenshotUploader::onPhotoPermissionFail()
{
    Logger::info("Player denied photo permission");
    finish(PERMISSION_DENIED_ERROR_EVENT);
}

void FacebookScreenshotUploader::askPublishPermission()
{
    SessionController* session = SessionController::instance();
    askPermission(
        session && session->hasFacebookPublishPermissions(), "publish",
        [session] { return session->askFacebookPublishPermissionsIfNecessary(TRACKING_REF); },
        &FacebookScreenshotUploader::onFacebookPermissionSuccess,
        &FacebookScreenshotUploader::onFacebookPermissionFail);
}

// Runs one permission step for both kinds. A permission already held calls granted at once, within
// this call; otherwise the answer to ask chooses between granted and refused later.
void FacebookScreenshotUploader::askPermission(
    bool held, const std::string& kind, const std::function<FuturePtr<rt::Value>()>& ask, Step granted, Step refused)
{
    if (held) {
        Logger::info("Already have " + kind + " permission");
        (this->*granted)();
        return;
    }
    if (!SessionController::instance()) {
        (this->*refused)();
        return;
    }
    Logger::info("Ask for " + kind + " permission");
    showLoadingScreen();
    std::weak_ptr<int> alive = _alive;
    // The loading screen goes before the next step starts, which may show its own.
    ask()
        ->onSuccess([this, alive, granted] {
            // The loading screen belongs to the game, not to the uploader, so it is removed before
            // the alive check; otherwise it would stay up when the uploader was destroyed while
            // waiting.
            removeLoadingScreen();
            if (!alive.expired())
                (this->*granted)();
        })
        ->onError([this, alive, refused] {
            removeLoadingScreen();
            if (!alive.expired())
                (this->*refused)();
        });
}

void FacebookScreenshotUploader::onFacebookPermissionSuccess()
{
    Logger::info("Player gave publish permission");
    createAlbum();
}

void FacebookScreenshotUploader::onFacebookPermissionFail()
{
    Logger::info("Player denied publish permission");
    finish(PERMISSION_DENIED_ERROR_EVENT);
}

void FacebookScreenshotUploader::createAlbum()
{
    ScreenshotController* screenshots = ScreenshotController::instance();
    _albumId = screenshots ? screenshots->getAlbumId() : std::nullopt;
    // A stored id is used without asking the network whether the album still exists. A stale one
    // shows only when the upload is refused, which onPictureUploaded handles.
    if (_albumId) {
        Logger::info("Album already created", *_albumId);
        uploadPicture();
        return;
    }
    requestNewAlbum();
}

void FacebookScreenshotUploader::requestNewAlbum()
{
    // The album's audience is the peer's own format, kept as the game always sent it.
    Fields fields {
        {"name", std::string(ALBUM_NAME)}, {"message", ALBUM_DESCRIPTION()}, {"privacy", "{\"value\":\"EVERYONE\"}"}};
    Logger::info("Create album", ALBUM_NAME);
    callGraphApi("me/albums", &FacebookScreenshotUploader::onAlbumCreated, std::move(fields), "POST");
}

void FacebookScreenshotUploader::onAlbumCreated(const rt::Value& answer)
{
    std::optional<std::string> id = answerId(answer);
    if (!id) {
        Logger::error("Create album failed", errorText(answer));
        finish(ALBUM_CREATION_ERROR_EVENT);
        return;
    }
    // Saved before the upload starts, so the next publishing reuses this album even if the picture
    // itself fails.
    _albumId = *id;
    if (ScreenshotController* screenshots = ScreenshotController::instance())
        screenshots->saveAlbumId(*_albumId);
    Logger::info("Album created", *_albumId);
    uploadPicture();
}

void FacebookScreenshotUploader::uploadPicture()
{
    if (!_screenshot) {
        Logger::error("Upload picture failed", "no screenshot");
        finish(PICTURE_UPLOAD_ERROR_EVENT);
        return;
    }
    // The retry with a new album comes through here a second time; the first attempt's loader is
    // dropped and the form is built anew.
    if (_multipart) {
        forget(_multipart->loader());
        _multipart->dispose();
    }
    _multipart = std::make_shared<MultipartURLLoader>();
    _multipart->setDataFormat("text");
    _multipart->addVariable("filename", PICTURE_NAME);
    // An empty comment is left out, while tags are left out only when there are none: an empty
    // tags text is still sent.
    if (!_comment.empty())
        _multipart->addVariable("message", _comment);
    _multipart->addVariable("access_token", accessToken());
    if (_tags)
        _multipart->addVariable("tags", *_tags);
    std::shared_ptr<rt::ByteArray> picture;
    // The picture is encoded before the callback and the listeners are set, so a failure here ends
    // the publishing with no request waiting.
    try {
        picture = getScreenshotBytesArray();
    } catch (const rt::Error& e) {
        Logger::error("Upload picture failed", e.message());
        finish(PICTURE_UPLOAD_ERROR_EVENT);
        return;
    }
    _multipart->addFile(picture, PICTURE_NAME, "Filedata", "application/octet-stream");
    _graphCallback = &FacebookScreenshotUploader::onPictureUploaded;
    listenTo(_multipart->loader());
    // The stored id is outside data: encoded, it cannot lead the request to another path.
    _multipart->load(graphBase() + rt::encodeURIComponent(_albumId.value_or("")) + "/photos");
    Logger::info("Upload picture");
}

void FacebookScreenshotUploader::onPictureUploaded(const rt::Value& answer)
{
    if (std::optional<std::string> id = answerId(answer)) {
        _pictureId = *id;
        Logger::info("Picture uploaded", *_pictureId);
        finish(PUBLISH_SUCCESS_EVENT);
        return;
    }
    Logger::error("Upload picture failed", errorText(answer));
    // An album the player deleted on the social network stays stored here: the photo then goes
    // once to a new album, which replaces the stored one.
    if (!_retriedWithNewAlbum && answer.get("error").get("code").toNumber() == UNKNOWN_ALBUM_CODE) {
        // Set before the request, so that a second refusal with the same code ends in the error
        // event instead of creating albums without end.
        _retriedWithNewAlbum = true;
        requestNewAlbum();
        return;
    }
    finish(PICTURE_UPLOAD_ERROR_EVENT);
}

// Only the height is limited. With a limit of 1000, for example, a picture of 1500 by 2000 gets
// the factor 0.5 and becomes 750 by 1000, while a wide picture of 3000 by 900 keeps its size.
std::shared_ptr<rt::ByteArray> FacebookScreenshotUploader::getScreenshotBytesArray()
{
    if (!_screenshot)
        return rt::ByteArray::create();
    if (_screenshot->height() > MAX_HEIGHT) {
        // The cast matters: an integer division would give 0 for every picture above the limit.
        const double factor = double(MAX_HEIGHT) / _screenshot->height();
        // Truncated, as the copy's size always was; a sliver of a picture keeps at least one pixel.
        const int width = std::max(1, static_cast<int>(_screenshot->width() * factor));
        const int height = std::max(1, static_cast<int>(_screenshot->height() * factor));
        auto shrunk = rt::BitmapData::create(width, height, true, 0x00000000);
        rt::Matrix scale;
        scale.scale(factor, factor);
        shrunk->draw(*_screenshot, &scale, nullptr, nullptr, true);
        // The smaller copy replaces the original, so a retry finds it within the limit and does
        // not scale it again.
        _screenshot = shrunk;
    }
    return JpegFastEncoder(JPEG_QUALITY).encode(*_screenshot);
}

void FacebookScreenshotUploader::callGraphApi(
    const std::string& urlPath, GraphCallback callback, Fields fields, const std::string& method)
{
    _graphCallback = callback;
    rt::URLRequest request(graphBase() + urlPath);
    request.setMethod(method);
    auto variables = std::make_shared<rt::URLVariables>();
    for (auto& [name, value] : fields) {
        // A caller's own access_token field is skipped; the current token is added after the loop.
        if (name != "access_token")
            variables->set(name, rt::Value(value));
    }
    variables->set("access_token", rt::Value(accessToken()));
    request.setData(variables);
    // The former loader's listeners go first, since a late event from it would be handed to the
    // callback just set for the new request.
    forget(urlLoader);
    urlLoader = rt::URLLoader::create();
    listenTo(urlLoader);
    urlLoader->load(request);
}

// Overwrites the list of ids, so the loader used before has to be forgotten by then.
void FacebookScreenshotUploader::listenTo(const std::shared_ptr<rt::URLLoader>& loader)
{
    std::weak_ptr<int> alive = _alive;
    // The loader holds these listeners, and a strong pointer inside them would keep it alive
    // through itself.
    std::weak_ptr<rt::URLLoader> weak = loader;
    _loaderListeners = {loader->addEventListener(rt::Event::COMPLETE,
                            [this, alive, weak] {
                                // This strong pointer keeps the loader alive during the callback,
                                // in which a retry may dispose of the multipart loader that owned
                                // it.
                                auto fired = weak.lock();
                                if (!alive.expired() && fired)
                                    graphApiCallback(fired);
                            }),
        loader->addEventListener(rt::IOErrorEvent::IO_ERROR, [this, alive, weak](rt::Event& event) {
            auto fired = weak.lock();
            if (!alive.expired() && fired)
                onLoaderIOError(fired, event);
        })};
}

void FacebookScreenshotUploader::forget(const std::shared_ptr<rt::URLLoader>& loader)
{
    if (loader) {
        for (rt::ListenerId id : _loaderListeners)
            loader->removeEventListener(id);
    }
    _loaderListeners.clear();
}

void FacebookScreenshotUploader::graphApiCallback(const std::shared_ptr<rt::URLLoader>& loader)
{
    forget(loader);
    std::optional<rt::Value> decoded = decode(loader->data().toString());
    if (!decoded)
        Logger::warn("Graph api call", "Wrong data sent");
    // Text that cannot be decoded, and a null answer, become an empty object. The steps then find
    // no id in it and take their ordinary failure path.
    answer(decoded && !decoded->isNullish() ? *decoded : rt::Value::newObject());
}

void FacebookScreenshotUploader::onLoaderIOError(const std::shared_ptr<rt::URLLoader>& loader, const rt::Event& event)
{
    forget(loader);
    // The handler receives a plain event; if it is not an error event, the id is logged as 0 and
    // the text as empty.
    const auto* error = dynamic_cast<const rt::ErrorEvent*>(&event);
    const std::string body = loader->data().isString() ? loader->data().toString() : std::string();
    Logger::warn("Graph api call",
        "IOErrorEvent " + std::to_string(error ? error->errorID() : 0) + " " + (error ? error->text() : std::string())
            + " " + body);
    // A refusal sent with an error status still names its cause in the body, which the album
    // retry needs to see.
    rt::Value cause = rt::Value("IOErrorEvent " + std::to_string(error ? error->errorID() : 0));
    // A body such as {"error":{"code":100}} passes its error object on, so onPictureUploaded can
    // read the code. Otherwise the cause stays a text like "IOErrorEvent 2032", which has no code
    // and so starts no retry.
    if (std::optional<rt::Value> decoded = decode(body); decoded && decoded->get("error").isObject())
        cause = decoded->get("error");
    answer(rt::Value::object({{"error", cause}}));
}

void FacebookScreenshotUploader::answer(const rt::Value& value)
{
    // The slot is copied and emptied before the call, because the step may start the next request
    // and fill it again, as onAlbumCreated does through uploadPicture. Clearing it afterwards
    // would lose that callback. A second answer to the same request finds the slot empty and does
    // nothing.
    GraphCallback callback = _graphCallback;
    _graphCallback = nullptr;
    if (callback)
        (this->*callback)(value);
}

// The lock gives an empty pointer, not an exception, when no shared_ptr owns the uploader; the
// dispatch still runs, but nothing then keeps the object alive through it.
void FacebookScreenshotUploader::finish(std::string_view type)
{
    // A listener may let go of the uploader; it stays alive until the dispatch is over.
    std::shared_ptr<FacebookScreenshotUploader> keep = weak_from_this().lock();
    dispatchEvent(std::make_shared<rt::Event>(type));
}

} // namespace brimble
