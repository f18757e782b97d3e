/*
 * Reads a song from the server's data, builds its cover and store links, and runs the loading and
 * playback of its sample. load() takes a player from the song player manager, holds it and listens
 * to it. onComplete() answers the callback; onError() drops the player and loads again until the
 * attempts run out or there is no connection. The callback and load options stay in fields so that
 * a retry can repeat them, and pausePosition carries the resume point from pause() to play().
 */
#include "media/Song.h"

#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/settings/GameConfig.h"
#include "media/ISound.h"
#include "media/SampleUrl.h"
#include "media/SongPlayerManager.h"
#include "runtime/loop/IOErrorEvent.h"
#include "runtime/loop/ProgressEvent.h"
#include "runtime/values/Text.h"

#include <cmath>

namespace brimble {

namespace {

// A form value: percent-encoded, with a space as "+", so "&", "#" and "?" stay in their field.
std::string formValue(std::string_view text)
{
    std::string encoded = rt::encodeURIComponent(text);
    std::string out;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        // A literal "%" is itself encoded as "%25", so "%20" here can only be a space: "a b"
        // becomes "a%20b" and then "a+b". The extra 2 skips the rest of the sequence.
        if (encoded.compare(i, 3, "%20") == 0) {
            out += '+';
            i += 2;
        } else {
            out += encoded[i];
        }
    }
    return out;
}

bool counts(const std::optional<std::string>& asin)
{
    return asin && !asin->empty();
}

} // namespace

const std::string& Song::PICTURE_DIR_URL()
{
    return GameConfig::PICTURE_DIR_URL();
}

const std::string& Song::GEO_RIOT_BASE_URL()
{
    return GameConfig::GEO_RIOT_BASE_URL;
}

const std::string& Song::GEO_RIOT_SUFFIX_URL()
{
    return GameConfig::GEO_RIOT_SUFFIX_URL;
}

// Data that is no object leaves the text fields empty and _soundUrls an empty object, so later
// lookups need no check of their own.
Song::Song(const rt::Value& data)
    : _soundUrls(rt::Value::newObject())
{
    if (!data.isObject())
        return;
    // One walk of the members, each read in place: a likes page builds a hundred songs at a time.
    const rt::Value* urls = nullptr;
    // These point into `data` and are used only within this constructor. They are applied after
    // the walk because the members may come in any order.
    const rt::Value* songUrl = nullptr;
    const rt::Value* m4aUrl = nullptr;
    // A text is copied once, straight into its field.
    auto text = [](const rt::Value& v, std::optional<std::string>& field) {
        if (v.isString())
            field.emplace(v.asString());
        else if (v.isNullish())
            field.reset();
        else
            field.emplace(v.toString());
    };
    for (const auto& [name, value] : data.asObject()->entries()) {
        const std::string_view key = name;
        if (key == "artist")
            text(value, artist);
        else if (key == "title")
            text(value, title);
        else if (key == "id")
            text(value, id);
        else if (key == "songUrl")
            songUrl = &value;
        else if (key == "songUrls")
            urls = &value;
        else if (key == "m4aUrl")
            m4aUrl = &value;
        else if (key == "picUrl")
            text(value, picUrl);
        else if (key == "itunesUrl")
            itunesUrl = value;
        else if (key == "albumASIN")
            text(value, albumASIN);
        else if (key == "trackASIN")
            text(value, trackASIN);
    }
    // Inside a "songUrls" object, the song's own "songUrl" and "m4aUrl" take precedence over
    // entries of the same name.
    if (urls && urls->isObject()) {
        _soundUrls = *urls;
        if (songUrl)
            _soundUrls.set("songUrl", *songUrl);
        if (m4aUrl)
            _soundUrls.set("m4aUrl", *m4aUrl);
        return;
    }
    // The song's own object, empty: its two members are new to it.
    rt::Object& own = *_soundUrls.asObject();
    own.reserve((songUrl ? 1 : 0) + (m4aUrl ? 1 : 0));
    if (songUrl)
        own.append("songUrl", *songUrl);
    if (m4aUrl)
        own.append("m4aUrl", *m4aUrl);
}

Song::~Song()
{
    // Only unregisters the listeners; the player itself is not closed here.
    removeListeners();
}

std::optional<std::string> Song::getFullUrl(bool, bool) const
{
    rt::Value url = _soundUrls.get("songUrl");
    if (url.isNullish())
        return std::nullopt;
    return url.toString();
}

std::optional<std::string> Song::getPictureUrl() const
{
    if (!picUrl || picUrl->empty())
        return std::nullopt;
    // Must come before the relative check, which refuses every name with a ":" and so every
    // absolute URL.
    if (SampleUrl::isAbsolute(*picUrl))
        return *picUrl;
    if (!SampleUrl::isPlainRelative(*picUrl)) {
        // Cover names stay inside the cover folder.
        Logger::warn("[Song]", "ignoring the picUrl \"" + SampleUrl::printable(*picUrl) + "\"");
        return std::nullopt;
    }
    return PICTURE_DIR_URL() + *picUrl;
}

std::optional<std::string> Song::getOpenGraphUrl() const
{
    if (!id || id->empty())
        return std::nullopt;
    // Encoding keeps the id to one path segment: "a/b" becomes "a%2Fb".
    return GameConfig::OPEN_GRAPH_OBJECT_DIRECTORY_URL + "song/" + rt::encodeURIComponent(*id) + "/";
}

std::string Song::getItunesUrl() const
{
    std::string link;
    if (itunesUrl.isString()) {
        link = itunesUrl.toString();
    } else {
        link = GameConfig::ITUNES_HOME_URL;
        // With several entries the last key's link wins; an empty object keeps the home URL.
        if (itunesUrl.isObject())
            for (const auto& key : itunesUrl.asObject()->keys())
                link = itunesUrl.get(key).toString();
    }
    // The link becomes the tail of another URL, so it is escaped, and any "/" left after that is
    // written as "%2f".
    std::string escaped = rt::escape(link);
    std::string out;
    for (char c : escaped)
        out += c == '/' ? std::string("%2f") : std::string(1, c);
    return GEO_RIOT_BASE_URL() + GEO_RIOT_SUFFIX_URL() + out;
}

std::string Song::getAmazonMP3Url() const
{
    const std::string& store = GameConfig::AMAZON_STORE_URL;
    const std::string& tag = GameConfig::AMAZON_AFFILIATE_TAG;
    // The album's ASIN is preferred to the track's. With neither, the link is a search by artist
    // and title, where "A & B" is sent as "A+%26+B".
    if (counts(albumASIN) || counts(trackASIN)) {
        const std::string& asin = counts(albumASIN) ? *albumASIN : *trackASIN;
        return store + "/dp/" + rt::encodeURIComponent(asin) + "/?&tag=" + formValue(tag);
    }
    return store + "/s/ref=nb_ss_dmusic/?tag=" + formValue(tag) + "&url=search-alias%3Ddigital-music"
        + "&field-author=" + formValue(artist.value_or("")) + "&field-title=" + formValue(title.value_or(""));
}

std::string Song::getYoutubePopUpUrl() const
{
    return GameConfig::PRODUCT_SITE_URL + "/play?ytSongId=" + rt::encodeURIComponent(id.value_or(""));
}

std::vector<std::string> Song::getPossibleProposals() const
{
    return {artist.value_or(""), title.value_or("")};
}

std::string Song::getProposalFromType(const std::string& type) const
{
    if (type == "Artist")
        return artist.value_or("");
    if (type == "Song")
        return title.value_or("");
    Logger::error("wrong given type", "type is " + type);
    return "";
}

// Takes the callback by value, so that a retry can pass the stored _callback back in. The callback
// runs at most once per load, and not at all when the load gives up.
void Song::load(LoadCallback callback, bool hasVipBoost, bool useHD, bool cache)
{
    _gaveUp = false;
    _cache = cache;
    _callback = std::move(callback);
    shouldRetryWithVip = hasVipBoost;
    shouldRetryWithHd = useHD;
    // A song that already has a player answers at once with null. The callback is moved out and
    // cleared before it runs, so that it may call load() again without its new callback being
    // wiped.
    if (_sound && _callback) {
        auto fn = std::move(_callback);
        _callback = nullptr;
        fn(nullptr);
        return;
    }
    auto* game = IGame::instance();
    const auto& manager = game ? game->songPlayerManager() : nullptr;
    _sound = manager ? manager->getSound(_soundUrls, hasVipBoost, cache) : nullptr;
    if (!_sound) {
        Logger::error("songUrl is null", "cannot load the song");
        _gaveUp = true;
        showSongErrorPopup();
        return;
    }
    // Claims the player, which other songs may share through the cache; abort() gives the claim
    // back through close().
    _sound->hold();
    // A shared player can outlive this song, so its listeners hold the song weakly. They are
    // registered before doLoad(), so an event sent during that call is not missed.
    std::weak_ptr<Song> self = weak_from_this();
    auto& events = _sound->events();
    _completeListener = events.addEventListener(rt::Event::COMPLETE, [self](rt::Event& e) {
        if (auto me = self.lock())
            me->onComplete(e);
    });
    _errorListener = events.addEventListener(rt::IOErrorEvent::IO_ERROR, [self] {
        if (auto me = self.lock())
            me->onError();
    });
    _progressListener = events.addEventListener(rt::ProgressEvent::PROGRESS, [self] {
        if (auto me = self.lock())
            me->onProgress();
    });
    auto sound = _sound; // doLoad may call back into abort()
    sound->startLoading();
    sound->doLoad();
}

void Song::showSongErrorPopup()
{
    auto* game = IGame::instance();
    if (!game)
        return;
    game->showErrorPopup(
        game->getText("SONG_ERROR_POPUP_TITLE"), game->getText("SONG_ERROR_POPUP_BODY"),
        [] {
            // Looked up again, since the game may be gone by the time the popup is dismissed.
            if (auto* g = IGame::instance())
                g->showMainScreen();
        },
        false);
}

void Song::onComplete(rt::Event& event)
{
    if (!_sound)
        return;
    // One completion is enough for a song, while a shared player may go on sending events to its
    // other listeners.
    if (_completeListener)
        _sound->events().removeEventListener(_completeListener);
    _completeListener = 0;
    // Keeps the player alive through the callback, which may call abort() and drop _sound.
    auto sound = _sound;
    sound->finishLoading();
    if (_callback) {
        auto fn = std::move(_callback);
        _callback = nullptr;
        fn(&event);
    }
}

void Song::onProgress()
{
    // The first progress event is all restartIfNeeded() needs, so the listener then removes
    // itself.
    _hasMadeProgress = true;
    if (_sound && _progressListener)
        _sound->events().removeEventListener(_progressListener);
    _progressListener = 0;
}

void Song::onError()
{
    ++_loadCount;
    // Clears _sound before the retry; otherwise load() would find a player and report success with
    // null. The callback survives abort().
    abort();
    auto* game = IGame::instance();
    if (game && game->hasInternetConnection()) {
        // Errors 1 to 9 each start another load and the tenth gives up, so the first attempt
        // counts among the ten.
        if (_loadCount < MAX_LOAD_COUNT) {
            load(_callback, shouldRetryWithVip, shouldRetryWithHd, _cache);
            return;
        }
        _callback = nullptr;
        _loadCount = 0;
        _gaveUp = true;
        Logger::error("Error loading a song", artist.value_or("null") + " - " + title.value_or("null"));
        showSongErrorPopup();
        return;
    }
    // Without a connection there is no retry. The count starts afresh, so a later load() has all
    // its attempts again.
    _loadCount = 0;
    _callback = nullptr;
    _gaveUp = true;
    if (game) {
        game->showMainScreen();
        game->showNoInternetConnectionPopup();
    }
}

// For a load that seems stuck: as long as no progress event has come, it starts over with the same
// callback and options. This does not count towards MAX_LOAD_COUNT.
void Song::restartIfNeeded()
{
    if (_hasMadeProgress)
        return;
    abort();
    load(_callback, shouldRetryWithVip, shouldRetryWithHd, _cache);
}

// The ids belong to the current player's dispatcher, so this must run while _sound is still set.
// Zeroed ids make a second call harmless.
void Song::removeListeners()
{
    if (!_sound)
        return;
    auto& events = _sound->events();
    for (auto* id : {&_completeListener, &_errorListener, &_progressListener}) {
        if (*id)
            events.removeEventListener(*id);
        *id = 0;
    }
}

void Song::abort()
{
    if (!_sound)
        return;
    // The local copy keeps the player alive until close() returns. Listeners go first, so nothing
    // sent while closing reaches this song.
    auto sound = _sound;
    removeListeners();
    _sound.reset();
    // An MP3 whose bytes are all in is left open; an AAC player is closed in either case. The cast
    // to 64 bits lets the unsigned and signed byte counts be compared by value.
    if (static_cast<std::int64_t>(sound->bytesLoaded()) != sound->bytesTotal() || sound->isM4a())
        sound->close();
}

void Song::play()
{
    Logger::info("[Song]", "Entering play()");
    if (!_sound) {
        Logger::error("Sound is null", "cannot play song");
        return;
    }
    // -1 means no pause is pending. Paused at 4200 ms of a 10000 ms sample, the song plays from
    // 4200 and the mark is cleared; at the very end it calls play() without a start time.
    if (pausePosition == -1 || progress() == 1) {
        _sound->play();
    } else {
        _sound->play(pausePosition);
        pausePosition = -1;
    }
}

void Song::pause()
{
    if (!_sound) {
        Logger::error("Sound is null", "cannot pause song");
        return;
    }
    // The position is read before the player is told to pause, so it is the one that was being
    // heard.
    pausePosition = getPosition();
    _sound->pause();
}

std::int32_t Song::stop()
{
    if (!_sound) {
        Logger::error("Sound is null", "cannot stop song");
        // The same value getPosition() gives without a player.
        return 20000;
    }
    // Read before stopping, because the AAC player's stop() seeks back to 0.
    std::int32_t position = _sound->progress();
    _sound->stop();
    return position;
}

std::int32_t Song::getPosition() const
{
    return _sound ? _sound->progress() : 20000;
}

double Song::progress() const
{
    if (!_sound)
        return 0;
    // Length and position are both whole milliseconds, so the end gives exactly 1, which play()
    // tests for. The cast to double avoids integer division: 2500 of 10000 is 0.25.
    auto length = static_cast<std::int32_t>(_sound->length());
    return static_cast<double>(getPosition()) / length;
}

// "duration" is the playback position at this moment. For an AAC sample it must be taken before
// stop(), which rewinds the stream.
rt::Value Song::getPlaybackData() const
{
    std::int32_t position = getPosition();
    Logger::info("[Song] - getPlaybackData",
        "recording duration (" + std::to_string(position) + ") for song " + id.value_or("null"));
    return rt::Value::object({{"song", id ? rt::Value(*id) : rt::Value::null()}, {"duration", rt::Value(position)}});
}

} // namespace brimble
