/*
 * Fetches remote pictures by address and remembers the results in four in-memory caches. A request
 * first looks in its cache; on a miss it registers a Loader in the pending table, puts listeners
 * on it and starts it. Completion takes the Loader out of the table, stores the result and then
 * calls back, while a failure takes it out, logs a line and stores nothing. Player pictures come
 * from the platform's address or the social network's and end in one shared loading method;
 * artwork and generic images share another. The caches and the table are static state without a
 * lock, so requests and load events have to run on one thread.
 */
#include "ui/PictureManager.h"

#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/core/BrimProfile.h"
#include "core/log/Logger.h"
#include "logic/controller/SessionController.h"
#include "media/Song.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Loader.h"
#include "runtime/loop/ErrorEvent.h"
#include "ui/GeneratedPicture.h"

#include <deque>
#include <map>
#include <utility>
#include <vector>

namespace brimble {

namespace {

// A cache of at most PictureManager::cacheLimit entries; the oldest stored entry goes first.
template<typename T> class BoundedCache {
public:
    // The pointer leads into the map and stays valid until that entry is evicted or the cache is
    // replaced. A lookup doesn't change the eviction order, so a picture in frequent use still
    // ages from the time it was stored.
    const T* find(const std::string& key) const
    {
        auto it = _entries.find(key);
        return it == _entries.end() ? nullptr : &it->second;
    }
    // Keeps each key exactly once in both _entries and _order. With a limit of 2, storing a1, a2
    // and a3 drops a1; storing a2 again then moves it behind a3, so a3 is the next to go.
    void store(const std::string& key, T value)
    {
        // Without this a key stored twice would stand twice in _order, and its older position
        // would evict the fresh entry.
        if (_entries.contains(key))
            std::erase(_order, key);
        _entries[key] = std::move(value);
        _order.push_back(key);
        // The limit is read at each store, so a lowered one takes effect with the next store and
        // may then drop several entries. A limit of 0 counts as 1, which keeps the entry just
        // added.
        while (_entries.size() > std::max<std::size_t>(PictureManager::cacheLimit, 1)) {
            _entries.erase(_order.front());
            _order.pop_front();
        }
    }
    std::size_t size() const { return _entries.size(); }
    const std::map<std::string, T>& entries() const { return _entries; }

private:
    std::map<std::string, T> _entries;
    std::deque<std::string> _order;
};

// An artwork or generic image: a bitmap, or the stored Loader in the loader mode.
struct Stored {
    std::shared_ptr<rt::BitmapData> bitmap;
    std::shared_ptr<rt::Loader> loader;
};

// Player pictures are keyed by user id, with a suffix for the big size, artwork by the song's id,
// and the other two by address.
BoundedCache<std::shared_ptr<rt::BitmapData>> friendsPictures;
BoundedCache<Stored> artwork;
BoundedCache<Stored> images;
BoundedCache<std::shared_ptr<rt::BitmapData>> shopImages;

// Loaders under way with the listeners put on them; a Loader's own listeners hold it only
// weakly, so this keeps it alive until it has completed or failed.
using Listeners = std::vector<std::pair<std::string, rt::ListenerId>>;
std::map<std::shared_ptr<rt::Loader>, Listeners>& pending()
{
    static std::map<std::shared_ptr<rt::Loader>, Listeners> loaders;
    return loaders;
}

// Remembers the listener's id beside its type, since finished() needs both to take it off again. A
// Loader not yet in the table is added by the lookup.
template<typename F> void listen(const std::shared_ptr<rt::Loader>& loader, std::string_view type, F&& fn)
{
    pending()[loader].emplace_back(
        std::string(type), loader->contentLoaderInfo()->addEventListener(type, std::forward<F>(fn)));
}

// Does nothing the second time, so a failure path may call it freely. The erase can drop the last
// strong reference to the Loader, which is why callers hold a locked pointer of their own while
// they go on using it.
void finished(const std::shared_ptr<rt::Loader>& loader)
{
    auto it = pending().find(loader);
    if (it == pending().end())
        return;
    for (const auto& [type, id] : it->second)
        loader->contentLoaderInfo()->removeEventListener(type, id);
    pending().erase(it);
}

// A new bitmap of the loaded picture's size with the picture copied in; null when the size is
// outside 1..MAX_PICTURE_SIDE.
std::shared_ptr<rt::BitmapData> makeBitmap(const rt::Loader& loader, bool transparent, std::uint32_t fill)
{
    // The cast drops any fraction, so a side of 0.5 becomes 0 and is refused. The check stands
    // before create() so that no bitmap is allocated for a refused size.
    int width = static_cast<int>(loader.width());
    int height = static_cast<int>(loader.height());
    if (width < 1 || height < 1 || width > PictureManager::MAX_PICTURE_SIDE
        || height > PictureManager::MAX_PICTURE_SIDE)
        return nullptr;
    auto bitmap = rt::BitmapData::create(width, height, transparent, fill);
    // A Loader without a child still gives a bitmap, one that shows just the fill.
    std::shared_ptr<rt::DisplayObject> picture = loader.numChildren() > 0 ? loader.getChildAt(0) : nullptr;
    if (auto decoded = std::dynamic_pointer_cast<rt::Bitmap>(picture); decoded && decoded->bitmapData()) {
        // A decoded bitmap needs no renderer. Copied into an opaque bitmap, a clear pixel would
        // keep its colour channels (black) and lose its alpha: it is laid over the fill instead.
        if (!transparent && decoded->bitmapData()->transparent())
            bitmap->draw(*decoded->bitmapData());
        else
            bitmap->copyPixels(*decoded->bitmapData(), decoded->bitmapData()->rect(), {0, 0});
    } else if (picture) {
        // Content that is not a decoded bitmap, or a bitmap object without data, is drawn as a
        // display object instead.
        bitmap->draw(*picture);
    }
    return bitmap;
}

// For a loaded picture of 3000x10 this gives "picture of 3000x10 is outside 1x1..2048x2048".
std::string sizeText(const rt::Loader& loader)
{
    return "picture of " + std::to_string(static_cast<long long>(loader.width())) + "x"
        + std::to_string(static_cast<long long>(loader.height())) + " is outside 1x1.."
        + std::to_string(PictureManager::MAX_PICTURE_SIDE) + "x" + std::to_string(PictureManager::MAX_PICTURE_SIDE);
}

// A Loader for one of our pictures: one larger than any screen shows is refused before decoding.
std::shared_ptr<rt::Loader> pictureLoader()
{
    auto loader = rt::Loader::create();
    loader->setMaxSide(PictureManager::MAX_PICTURE_SIDE);
    return loader;
}

// The lookup is made for its side effect: it enters the Loader with an empty listener list, and
// that entry owns it while the load runs. Clones come from pictureLoader() directly and so never
// count as loads in flight.
std::shared_ptr<rt::Loader> startLoad()
{
    auto loader = pictureLoader();
    pending()[loader];
    return loader;
}

// The failure line of generic and shop images, which names what failed and why.
void loadError(const std::string& url, const std::string& text)
{
    Logger::warn(PictureManager::TAG, "load error \"" + url + "\" - " + text);
}

// The clone is passed as a function so that the bytes are decoded again only when a Loader is
// really handed out. A callback of the other kind than the stored form is not called.
void handOut(const PictureManager::Callback& callback, const Stored& stored,
    const std::shared_ptr<rt::DisplayObject>& container, const std::function<std::shared_ptr<rt::Loader>()>& clone)
{
    if (stored.loader) {
        if (callback.loader())
            callback.loader()(clone(), container);
    } else if (callback.bitmap()) {
        callback.bitmap()(stored.bitmap, container);
    }
}

} // namespace

// Without a signed-in player or a profile it returns with neither a callback nor a log line. The
// callback is copied into the load, not moved, because the drawn picture may still need it.
void PictureManager::loadMyUserPicture(
    UIUtils::PictureCallback callback, const std::shared_ptr<rt::DisplayObject>& container)
{
    auto me = brim::Brim::me();
    if (!me || !me->profile())
        return;
    if (!loadGrandoPicture(me->id(), me->profile()->pictureURL().value_or(""), callback, container, false) && callback)
        // No picture of the player is known: it is drawn from the id, as everyone's is.
        callback(GeneratedPicture::person(me->id(), PICTURE_SIDE), container);
}

// Tries the platform's address, then the social network, then the drawn picture. The first step
// counts as done once an address is known, so a platform load that fails later ends in a drawn
// picture and doesn't go on to the social network. With both ids empty nothing happens.
void PictureManager::loadOtherUserPicture(const std::string& facebookId, const std::string& grandoId,
    UIUtils::PictureCallback callback, const std::shared_ptr<rt::DisplayObject>& container, bool useBigPicture)
{
    if (!grandoId.empty() && loadGrandoPicture(grandoId, {}, callback, container, useBigPicture))
        return;
    if (!facebookId.empty())
        loadFacebookFriendPicture(facebookId, std::move(callback), container, useBigPicture);
    else if (!grandoId.empty() && callback)
        callback(GeneratedPicture::person(grandoId, useBigPicture ? BIG_PICTURE_SIDE : PICTURE_SIDE), container);
}

bool PictureManager::loadGrandoPicture(const std::string& grandoId, const std::string& grandoPictureUrl,
    UIUtils::PictureCallback callback, const std::shared_ptr<rt::DisplayObject>& container, bool useBigPicture)
{
    if (grandoId.empty())
        return !grandoPictureUrl.empty();
    // An address given by the caller wins; the session is asked only when there is none.
    std::string url = grandoPictureUrl;
    if (url.empty()) {
        auto session = SessionController::instance();
        if (session)
            url = session->getGrandoPictureUrl(grandoId);
    }
    // False tells the caller that no address is known and that the callback has not been used, so
    // it can try another source.
    if (url.empty())
        return false;
    // The size goes into the query in the form the address calls for: ".../p1" becomes
    // ".../p1?size=70", and a big ".../p1?v=2" becomes ".../p1?v=2&size=400". The word "facebook"
    // anywhere in the address, even in its query, selects width and height instead.
    std::string n = useBigPicture ? "400" : "70";
    std::string separator = url.find('?') != std::string::npos ? "&" : "?";
    if (url.find("facebook") != std::string::npos)
        url += separator + "width=" + n + "&height=" + n;
    else
        url += separator + "size=" + n;
    loadPlayerPicture(grandoId, url, std::move(callback), container, useBigPicture);
    return true;
}

void PictureManager::loadFacebookFriendPicture(const std::string& facebookId, UIUtils::PictureCallback callback,
    const std::shared_ptr<rt::DisplayObject>& container, bool useBigPicture)
{
    if (facebookId.empty())
        return;
    std::string url = getProfilePictureUrlFromFacebookId(facebookId)
        + (useBigPicture ? "?width=170&height=170" : "?width=70&height=70") + "&return_ssl_resources=1";
    // The prefix keeps social network ids apart from platform ids in the shared cache. It is also
    // part of the id from which a substitute picture is drawn.
    loadPlayerPicture("f_" + facebookId, url, std::move(callback), container, useBigPicture);
}

std::string PictureManager::getProfilePictureUrlFromFacebookId(const std::string& facebookId)
{
    return graphBaseUrl + facebookId + "/picture";
}

// Each cache miss starts a load of its own, even when the same picture is already on its way; the
// later completion then replaces the entry.
void PictureManager::loadPlayerPicture(const std::string& userId, const std::string& picUrl,
    UIUtils::PictureCallback callback, const std::shared_ptr<rt::DisplayObject>& container, bool useBigPicture)
{
    const int side = useBigPicture ? BIG_PICTURE_SIDE : PICTURE_SIDE;
    if (userId.empty() || picUrl.empty()) {
        Logger::warn(TAG,
            std::string("Failed to load player picture: ")
                + (userId.empty() ? "no user id supplied" : "no picture url supplied"));
        if (callback)
            callback(GeneratedPicture::person(userId, side), container);
        return;
    }
    // The two sizes are separate entries: id "p1" is stored as "p1" and as "p1big".
    std::string key = userId + (useBigPicture ? "big" : "");
    if (auto cached = friendsPictures.find(key)) {
        if (callback)
            callback(*cached, container);
        return;
    }
    auto loader = startLoad();
    // The listeners belong to the Loader, so a strong pointer captured in them would make it keep
    // itself alive.
    std::weak_ptr<rt::Loader> weak = loader;
    // A picture that cannot be had is drawn from the id, so that nobody shows as a grey box.
    auto failed = [weak, picUrl, userId, side, callback, container](const std::string& text) {
        auto self = weak.lock();
        if (!self)
            return;
        // Taking the listeners off first means that a further error event from the same load is
        // not reported again.
        finished(self);
        Logger::error(TAG, "Failed to load picture \"" + picUrl + "\" - " + text);
        if (callback)
            callback(GeneratedPicture::person(userId, side), container);
    };
    listen(loader, rt::Event::COMPLETE, [weak, key, callback, container, failed] {
        auto self = weak.lock();
        if (!self)
            return;
        // Player pictures are made opaque over white, so clear corners of a round picture come out
        // white.
        auto bitmap = makeBitmap(*self, false, 0xFFFFFFFF);
        if (!bitmap) {
            // failed() calls finished() itself, hence the return before the normal clean-up below.
            failed(sizeText(*self));
            return;
        }
        finished(self);
        // Stored before the callback runs, so a callback that asks for the same picture at once
        // finds it in the cache.
        friendsPictures.store(key, bitmap);
        if (callback)
            callback(bitmap, container);
    });
    for (const char* type : {"ioError", "securityError"})
        listen(loader, type, [failed](rt::ErrorEvent& e) { failed(e.text()); });
    std::string url = picUrl;
    if (auto at = url.find("http://"); at != std::string::npos)
        url.replace(at, 7, "https://");
    loader->load(url);
}

// A display object has one parent at a time, so two views can't share a Loader. The clone takes
// over the look of the stored one and decodes its bytes again, without another request to the
// host.
std::shared_ptr<rt::Loader> PictureManager::cloneStoredLoader(const std::shared_ptr<rt::Loader>& loader)
{
    auto clone = pictureLoader();
    clone->transform().setMatrix(loader->transform().matrix());
    clone->transform().setColorTransform(loader->transform().colorTransform());
    clone->setFilters(loader->filters());
    clone->setCacheAsBitmap(loader->cacheAsBitmap());
    clone->setOpaqueBackground(loader->opaqueBackground());
    clone->loadBytes(loader->contentLoaderInfo()->bytes());
    return clone;
}

namespace {

// Artwork and generic images share one loading path: the cache, the two modes and the failure.
void loadInto(BoundedCache<Stored>& cache, const std::string& key, const std::string& url,
    PictureManager::Callback callback, const std::shared_ptr<rt::DisplayObject>& container, bool returnLoader,
    bool isTransparent, std::uint32_t fill, std::function<void(const std::string&)> failure,
    const std::function<std::shared_ptr<rt::Loader>(const std::shared_ptr<rt::Loader>&)>& clone, bool isCover)
{
    // A cover that cannot be had is drawn from its key, so that no cover shows as a grey box; other
    // images (badges, banners) and a caller that asked for the Loader itself get nothing, as before.
    failure = [failure, key, callback, container, isCover](const std::string& text) {
        // This is the caller's original function, captured by copy before the assignment replaced
        // the variable, so the call doesn't recurse.
        failure(text);
        if (isCover && callback.bitmap())
            callback.bitmap()(GeneratedPicture::cover(key, PictureManager::COVER_SIDE), container);
    };
    // A call without a callback passes over a cached entry and loads again, which renews the
    // entry.
    if (auto cached = cache.find(key); cached && callback) {
        // Copied because the callback may reset or fill this cache, which could free the entry
        // while it is still in use.
        Stored stored = *cached;
        handOut(callback, stored, container, [&] { return clone(stored.loader); });
        return;
    }
    auto loader = startLoad();
    std::weak_ptr<rt::Loader> weak = loader;
    auto failed = [weak, failure](const std::string& text) {
        if (auto self = weak.lock())
            finished(self);
        failure(text);
    };
    // The cache is captured by reference, which holds because the caches live as long as the
    // program and a reset assigns to them in place. A load that was under way during a reset
    // therefore still stores its picture afterwards.
    listen(loader, rt::Event::COMPLETE,
        [weak, &cache, key, callback, container, returnLoader, isTransparent, fill, failed, clone] {
            auto self = weak.lock();
            if (!self)
                return;
            Stored stored;
            if (returnLoader) {
                if (self->width() > PictureManager::MAX_PICTURE_SIDE
                    || self->height() > PictureManager::MAX_PICTURE_SIDE) {
                    failed(sizeText(*self));
                    return;
                }
                // The cache now owns the Loader, which would otherwise go away once it has left
                // the pending table.
                stored.loader = self;
            } else {
                if (auto content = self->content())
                    content->setCacheAsBitmap(true);
                stored.bitmap = makeBitmap(*self, isTransparent, fill);
                if (!stored.bitmap) {
                    failed(sizeText(*self));
                    return;
                }
            }
            finished(self);
            cache.store(key, stored);
            // Even the first caller gets a clone, so the stored Loader itself never ends up in a
            // view.
            handOut(callback, stored, container, [&] { return clone(self); });
        });
    listen(loader, "ioError", [failed](rt::ErrorEvent& e) { failed(e.text()); });
    loader->load(url);
}

} // namespace

void PictureManager::loadArtwork(
    const Song* song, Callback callback, const std::shared_ptr<rt::DisplayObject>& container, bool returnLoader)
{
    if (!song) {
        Logger::warn(TAG, "no song specified");
        return;
    }
    // The address and id are copied out here and the song isn't kept, so it may be destroyed while
    // the load runs.
    std::string url = song->getPictureUrl().value_or(std::string());
    if (url.empty()) {
        Logger::warn(TAG, "No artwork specified");
        if (callback.bitmap())
            callback.bitmap()(GeneratedPicture::cover(song->getBackEndLikeId(), COVER_SIDE), container);
        return;
    }
    // The key is the song's id and not its address, so a song whose address changes keeps showing
    // the cached artwork until it is evicted or reset.
    loadInto(
        artwork, song->getBackEndLikeId(), url, std::move(callback), container, returnLoader, false, 0xFFFFFFFF,
        [url](const std::string& text) {
            Logger::warn(TAG, "[tolm] onArtworkLoadError:  IOErrorEvent = " + text + " - \"" + url + "\"");
        },
        &PictureManager::cloneStoredLoader, true);
}

// Lets go of the cache's references without disposing the bitmaps, so views that hold one keep it.
void PictureManager::resetArtwork()
{
    artwork = {};
}

void PictureManager::loadImage(const std::string& imageUrl, Callback callback,
    const std::shared_ptr<rt::DisplayObject>& container, bool returnLoader, bool isTransparent)
{
    if (imageUrl.empty()) {
        Logger::warn(TAG, "no imageUrl specified");
        return;
    }
    // The fill is clear white for a transparent bitmap and solid white otherwise. The address
    // serves as both key and source.
    loadInto(
        images, imageUrl, imageUrl, std::move(callback), container, returnLoader, isTransparent,
        isTransparent ? 0x00FFFFFF : 0xFFFFFFFF, [imageUrl](const std::string& text) { loadError(imageUrl, text); },
        &PictureManager::cloneStoredLoader, false);
}

void PictureManager::resetImages()
{
    images = {};
}

void PictureManager::resetProfileImages()
{
    friendsPictures = {};
}

void PictureManager::loadShopImage(const std::string& imageUrl, UIUtils::PictureCallback callback,
    const std::shared_ptr<rt::DisplayObject>& container, bool isTransparent)
{
    if (imageUrl.empty()) {
        Logger::warn(TAG, "no imageUrl specified");
        // A playlist without a cover's address still shows a cover, as one whose load failed.
        if (callback)
            callback(GeneratedPicture::cover(imageUrl, COVER_SIDE), container);
        return;
    }
    if (auto cached = shopImages.find(imageUrl); cached && callback) {
        callback(*cached, container);
        return;
    }
    auto loader = startLoad();
    std::weak_ptr<rt::Loader> weak = loader;
    // The drawn cover is handed out but not stored, so the next request for this address tries the
    // host again.
    auto failed = [weak, imageUrl, callback, container](const std::string& text) {
        if (auto self = weak.lock())
            finished(self);
        loadError(imageUrl, text);
        if (callback)
            callback(GeneratedPicture::cover(imageUrl, COVER_SIDE), container);
    };
    listen(loader, rt::Event::COMPLETE, [weak, imageUrl, callback, container, isTransparent, failed] {
        auto self = weak.lock();
        if (!self)
            return;
        auto bitmap = makeBitmap(*self, isTransparent, isTransparent ? 0x00FFFFFF : 0xFFFFFFFF);
        if (!bitmap) {
            failed(sizeText(*self));
            return;
        }
        finished(self);
        shopImages.store(imageUrl, bitmap);
        if (callback)
            callback(bitmap, container);
    });
    listen(loader, "ioError", [failed](rt::ErrorEvent& e) { failed(e.text()); });
    loader->load(imageUrl);
}

// Unlike the resets, this disposes the bitmaps, so a view that still shows one loses its pixels.
// Call it when no shop picture is on screen. Entries evicted earlier are no longer in the cache
// and are left alone.
void PictureManager::clearShopCache()
{
    for (const auto& [url, bitmap] : shopImages.entries())
        bitmap->dispose();
    shopImages = {};
}

// A Loader leaves this count before its callback runs, on success as on failure.
std::size_t PictureManager::loadsInFlight()
{
    return pending().size();
}

std::size_t PictureManager::cachedPlayerPictures()
{
    return friendsPictures.size();
}
std::size_t PictureManager::cachedArtwork()
{
    return artwork.size();
}
std::size_t PictureManager::cachedImages()
{
    return images.size();
}
std::size_t PictureManager::cachedShopImages()
{
    return shopImages.size();
}

} // namespace brimble
