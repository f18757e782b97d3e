#include "logic/vo/ProfileDetails.h"

#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimAccount.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/core/BrimProfile.h"
#include "brimsdk/core/BrimUser.h"
#include "brimsdk/services/UserService.h"
#include "core/seams/IGame.h"
#include "logic/CurrentPlayer.h"
#include "logic/PlatformUser.h"
#include "logic/User.h"
#include "logic/ValueReader.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/vo/Genre.h"
#include "logic/vo/IsLikedSearchResults.h"
#include "logic/vo/LocationField.h"
#include "logic/vo/OpponentDetails.h"
#include "media/Song.h"
#include "runtime/values/Text.h"

#include <algorithm>
#include <deque>
#include <unordered_set>
#include <utility>

namespace brimble {

namespace {

// A song's artist or title lower-cased onto the shared songs' keys: a text of ASCII only maps byte
// by byte there, as the runtime's mapping maps an ASCII run, without a text of its own; any other
// goes to the runtime.
void appendLowerCase(std::string& keys, std::string_view text)
{
    const std::size_t at = keys.size();
    keys.reserve(at + text.size());
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            keys.resize(at);
            keys += rt::toLowerCase(text);
            return;
        }
        keys.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c ^ 0x20) : c);
    }
}

} // namespace

// A song of the shared songs with its like id, hashed once when the song comes in, and the number
// of its lower-cased artist and title among the shared songs' keys: the key that keeps one song of
// each in a likes list, so that a merge tells the songs of one key by their number alone.
struct ProfileDetails::SharedSong {
    std::shared_ptr<Song> song;
    std::uint32_t key {0};
    std::string likeId;
    std::size_t likeIdHash {0};
};

// The songs of every profile's likes pages by like id, an id keeping the first song that came with
// it. An open table of the entries with their hashes, so that a lookup by a hash already known
// reads one slot or a few, and entries that never move, so that a profile can keep the one it found.
// Each artist and title is numbered once, when its first song comes in, through a second open
// table over their texts, which are written one after the other in one text: a block of its own
// for each key, taken and freed, was a seventh of a merge's own work, and a merge that hashed and
// compared the keys of the whole list for each page spent more on them than the songs' numbering.
class ProfileDetails::SharedSongs {
public:
    const SharedSong* find(std::string_view likeId, std::size_t hash) const
    {
        if (_slots.empty())
            return nullptr;
        const std::size_t mask = _slots.size() - 1;
        for (std::size_t slot = hash & mask; _slots[slot].entry; slot = (slot + 1) & mask) {
            if (_slots[slot].hash == hash && _slots[slot].entry->likeId == likeId)
                return _slots[slot].entry;
        }
        return nullptr;
    }
    // For an id that find() did not give.
    void add(std::shared_ptr<Song> song, std::string_view likeId, std::size_t likeIdHash)
    {
        const std::uint32_t key = numberKey(*song);
        if ((_songs.size() + 1) * 2 > _slots.size())
            grow();
        place(&_songs.emplace_back(SharedSong {std::move(song), key, std::string(likeId), likeIdHash}));
    }
    std::size_t size() const { return _songs.size(); }
    // The numbers given so far run from 0 to this, less one.
    std::size_t keyCount() const { return _keyPlaces.size(); }
    // Tells the profiles that the songs they found are gone.
    std::uint64_t generation() const { return _generation; }
    void clear()
    {
        _slots.clear();
        _songs.clear();
        _keys.clear();
        _keyPlaces.clear();
        _keySlots.clear();
        ++_generation;
    }

private:
    struct Slot {
        std::size_t hash {0};
        const SharedSong* entry {nullptr};
    };
    // A key's number, plus one so that zero marks a free slot.
    struct KeySlot {
        std::size_t hash {0};
        std::uint32_t keyPlusOne {0};
    };
    struct KeyPlace {
        std::size_t at {0};
        std::size_t size {0};
    };
    void place(const SharedSong* entry)
    {
        const std::size_t mask = _slots.size() - 1;
        std::size_t slot = entry->likeIdHash & mask;
        while (_slots[slot].entry)
            slot = (slot + 1) & mask;
        _slots[slot] = {entry->likeIdHash, entry};
    }
    void grow()
    {
        _slots.assign(std::max<std::size_t>(64, _slots.size() * 2), Slot {});
        for (const SharedSong& entry : _songs)
            place(&entry);
    }
    // The number of the song's lower-cased artist and title, a new one for a key not met before.
    std::uint32_t numberKey(const Song& song)
    {
        const std::size_t at = _keys.size();
        appendLowerCase(_keys, song.getArtist().value_or("null"));
        _keys += '\0';
        appendLowerCase(_keys, song.getTitle().value_or("null"));
        const std::string_view key = std::string_view(_keys).substr(at);
        const std::size_t hash = std::hash<std::string_view> {}(key);
        if ((_keyPlaces.size() + 1) * 2 > _keySlots.size())
            growKeys();
        const std::size_t mask = _keySlots.size() - 1;
        std::size_t slot = hash & mask;
        for (; _keySlots[slot].keyPlusOne; slot = (slot + 1) & mask) {
            const KeyPlace& met = _keyPlaces[_keySlots[slot].keyPlusOne - 1];
            if (_keySlots[slot].hash == hash && std::string_view(_keys).substr(met.at, met.size) == key) {
                _keys.resize(at);
                return _keySlots[slot].keyPlusOne - 1;
            }
        }
        const auto number = static_cast<std::uint32_t>(_keyPlaces.size());
        _keyPlaces.push_back({at, key.size()});
        _keySlots[slot] = {hash, number + 1};
        return number;
    }
    void growKeys()
    {
        std::vector<KeySlot> old(std::max<std::size_t>(64, _keySlots.size() * 2));
        old.swap(_keySlots);
        const std::size_t mask = _keySlots.size() - 1;
        for (const KeySlot& entry : old) {
            if (!entry.keyPlusOne)
                continue;
            std::size_t slot = entry.hash & mask;
            while (_keySlots[slot].keyPlusOne)
                slot = (slot + 1) & mask;
            _keySlots[slot] = entry;
        }
    }

    std::deque<SharedSong> _songs;
    std::vector<Slot> _slots;
    std::string _keys;
    std::vector<KeyPlace> _keyPlaces;
    std::vector<KeySlot> _keySlots;
    std::uint64_t _generation {1};
};

ProfileDetails::SharedSongs& ProfileDetails::sharedSongs()
{
    static SharedSongs songs;
    return songs;
}

void ProfileDetails::emptySharedSongs()
{
    sharedSongs().clear();
}

std::size_t ProfileDetails::sharedSongCount()
{
    return sharedSongs().size();
}

ProfileDetails::~ProfileDetails() = default;

ProfileDetails::ProfileDetails(const rt::Value& data)
    : _locationField(std::make_unique<LocationField>())
{
    if (!data.isObject())
        return;
    auto has = [&](std::string_view key) { return data.hasOwn(key); };
    auto get = [&](std::string_view key) { return data.get(key); };
    if (has("id"))
        _id = ValueReader::text(get("id"));
    if (has("name"))
        _name = ValueReader::text(get("name"));
    if (has("location")) {
        rt::Value place = get("location");
        if (place.isObject())
            _location = OpponentDetails::computeLocation(ValueReader::text(place.get("city")),
                ValueReader::text(place.get("region")), ValueReader::text(place.get("country")));
    }
    if (has("onlineStatus") && get("onlineStatus").isObject()) {
        _onlineStatus = get("onlineStatus").get("isOnline").toBoolean();
        _lastOnlineTimestamp = get("onlineStatus").get("lastOnline").toNumber();
    }
    if (has("description"))
        _description = ValueReader::text(get("description"));
    if (has("fuid"))
        _fuid = ValueReader::text(get("fuid"));
    if (has("acceptanceRate"))
        _acceptanceRate = get("acceptanceRate").toNumber();
    if (has("musicCompatibility"))
        _musicCompatibility = std::min(rt::Value(get("musicCompatibility").toNumber() + 0.5).toInt32(), 100);
    if (has("opponents") && get("opponents").isArray()) {
        std::string me = CurrentPlayer::id();
        for (const auto& item : get("opponents").asArray()->items) {
            auto opponent = std::make_shared<OpponentDetails>(item);
            if (!(opponent->getId() && *opponent->getId() == me))
                _opponents.push_back(std::move(opponent));
        }
    }
    if (has("likes")) {
        _likes.clear();
        updateWithSongData(get("likes"));
    }
    if (has("userLikes")) {
        _userLikes = rt::Value::newObject();
        if (get("userLikes").isArray()) {
            for (const auto& likeId : get("userLikes").asArray()->items)
                _userLikes.set(likeId.toString(), 1);
        }
    }
    readPlaylists(data, "playlists", "sentPlaylists", _playlists, _sentPlaylists, _profilePlaylistsHash);
    readPlaylists(data, "userPlaylists", "userSentPlaylists", _userPlaylists, _userSentPlaylists, _userPlaylistsHash);
    if (has("achievements"))
        _achievements = get("achievements");
    if (has("weeklyHighScore"))
        _weeklyHighScore = get("weeklyHighScore").toInt32();
    if (has("highScore"))
        _highScore = get("highScore").toInt32();
    _canBeChallenged = true;
    if (has("canBeChallenged"))
        _canBeChallenged = get("canBeChallenged").toBoolean();
    _isBeingUpdated = false;
    if (has("brimId")) {
        _brimId = ValueReader::text(get("brimId"));
        if (has("brimPictureUrl"))
            _brimPictureUrl = ValueReader::text(get("brimPictureUrl"));
        if (SessionProxy* session = SessionProxy::instance(); session && _brimId)
            session->addPicUrl(*_brimId, _brimPictureUrl);
    }
    brim::UserService* users = platformUserService();
    if (_brimId && !_brimId->empty() && users) {
        _brimUser = users->getCachedUserById(*_brimId);
        if (!_brimUser) {
            std::weak_ptr<int> alive = _lifetime;
            users->getUser(*_brimId, false)->onSuccess([this, alive](const std::shared_ptr<brim::BrimUser>& user) {
                if (!alive.expired())
                    onGetBrimUser(user);
            });
        }
    }
}

std::int32_t ProfileDetails::getAchievementsNumber() const
{
    return _achievements.isArray() ? static_cast<std::int32_t>(_achievements.asArray()->length()) : 0;
}

std::int32_t ProfileDetails::getAchievementsEarned() const
{
    if (!_achievements.isArray())
        return 0;
    std::int32_t earned = 0;
    for (const auto& entry : _achievements.asArray()->items) {
        if (entry.isObject() && entry.hasOwn("completed") && entry.get("completed").strictEquals(rt::Value(true)))
            ++earned;
    }
    return earned;
}

void ProfileDetails::setDescription(std::optional<std::string> value)
{
    if (value != _description) {
        if (IGame* game = IGame::instance())
            game->logEvent("Change Profile Description", rt::Value::null());
    }
    _description = std::move(value);
}

std::int32_t ProfileDetails::getAcceptanceRate() const
{
    return rt::Value(_acceptanceRate).toInt32();
}

std::vector<std::shared_ptr<Song>> ProfileDetails::getCommonLikes() const
{
    std::vector<std::shared_ptr<Song>> common;
    if (!_userLikes.isObject())
        return common;
    for (const auto& song : _likes) {
        if (_userLikes.hasOwn(song->getBackEndLikeId()))
            common.push_back(song);
    }
    return common;
}

std::int32_t ProfileDetails::getTotalCommonLikesNumber() const
{
    if (!_userLikes.isObject())
        return 0;
    std::int32_t count = 0;
    for (const auto& likeId : _likesIds)
        count += _userLikes.hasOwn(likeId);
    return count;
}

bool ProfileDetails::getIsPresentInUserGenre(const Genre* genre) const
{
    return genre && _userPlaylistsHash.isObject() && _userPlaylistsHash.hasOwn(genre->getId().value_or(""));
}

bool ProfileDetails::getIsPresentInProfileGenre(const Genre* genre) const
{
    return genre && _profilePlaylistsHash.isObject() && _profilePlaylistsHash.hasOwn(genre->getId().value_or(""));
}

void ProfileDetails::updatePlaylistActivation(const Genre& genre)
{
    for (const auto& playlist : _playlists) {
        if (playlist->getId() == genre.getId())
            playlist->setActivated(genre.isActivated());
    }
}

std::vector<std::shared_ptr<Genre>> ProfileDetails::getBestPlaylistInCommon()
{
    std::stable_sort(_playlists.begin(), _playlists.end(),
        [](const std::shared_ptr<Genre>& a, const std::shared_ptr<Genre>& b) { return a->getXp() > b->getXp(); });
    auto n = std::min<std::size_t>(_playlists.size(), MAX_BEST_PLAYLIST);
    return {_playlists.begin(), _playlists.begin() + static_cast<std::ptrdiff_t>(n)};
}

std::shared_ptr<IsLikedSearchResults> ProfileDetails::toLikesSearchResult() const
{
    rt::Value likes = rt::Value::newObject();
    auto add = [&](const std::string& likeId, const std::string& userId) {
        if (!likes.hasOwn(likeId))
            likes.set(likeId, rt::Value::newArray());
        likes.get(likeId).asArray()->push(rt::Value(userId));
    };
    for (const auto& song : _likes)
        add(song->getBackEndLikeId(), _id.value_or(""));
    if (_userLikes.isObject()) {
        std::string me = CurrentPlayer::id();
        for (const auto& likeId : _userLikes.asObject()->keys())
            add(likeId, me);
    }
    auto result = std::make_shared<IsLikedSearchResults>();
    result->setBackendData(likes);
    return result;
}

std::optional<std::string> ProfileDetails::getLocation() const
{
    if (!_brimUser)
        return std::nullopt;
    auto me = platformMe();
    if (me && me->id() == _brimUser->id()) {
        if (!me->account() || !me->account()->showLocation() || !me->profile())
            return std::nullopt;
        return me->profile()->location();
    }
    if (!_brimUser->profile())
        return std::nullopt;
    return _brimUser->profile()->location();
}

void ProfileDetails::registerLocationTextField(const std::shared_ptr<rt::TextField>& field)
{
    _locationField->registerField(field, [this] { return getLocation().value_or(""); });
}

void ProfileDetails::onGetBrimUser(const std::shared_ptr<brim::BrimUser>& user)
{
    _brimUser = user;
    _locationField->fill();
}

void ProfileDetails::readPlaylists(const rt::Value& data, std::string_view key, std::string_view sentKey,
    std::vector<std::shared_ptr<Genre>>& list, rt::Value& sent, rt::Value& hash)
{
    if (data.hasOwn(sentKey))
        sent = data.get(sentKey);
    if (!data.hasOwn(key))
        return;
    list = readGenreList(data.get(key), "ProfileDetails");
    hash = rt::Value::newObject();
    for (const auto& genre : list) {
        std::string id = genre->getId().value_or("");
        if (sent.isObject() && sent.hasOwn(id) && !sent.get(id).isNullish())
            genre->setSentNumber(sent.get(id).toInt32());
        hash.set(id, 1);
    }
}

bool ProfileDetails::getIsChallengeable(const std::optional<std::string>& userId) const
{
    for (const auto& opponent : _opponents) {
        if (opponent->getId() == userId)
            return false;
    }
    return true;
}

std::shared_ptr<Genre> ProfileDetails::getPlaylistById(std::string_view id) const
{
    for (const auto& genre : _playlists) {
        if (genre->getId() == id)
            return genre;
    }
    return nullptr;
}

void ProfileDetails::updateWithSongData(const rt::Value& songData)
{
    if (!songData.isObject())
        return;
    auto& shared = sharedSongs();
    const std::hash<std::string_view> hashOf;
    rt::Value page = songData.get("data");
    if (page.isArray()) {
        std::string converted;
        for (const auto& item : page.asArray()->items) {
            // The song's like id is its "id" text; an id already present keeps its first song.
            const rt::Value* id = item.isObject() ? item.asObject()->find("id") : nullptr;
            std::string_view likeId;
            if (id && id->isString()) {
                likeId = id->asString();
            } else if (id && !id->isNullish()) {
                converted = id->toString();
                likeId = converted;
            }
            const std::size_t hash = hashOf(likeId);
            if (shared.find(likeId, hash))
                continue;
            shared.add(std::make_shared<Song>(item), likeId, hash);
        }
    }
    if (const rt::Value* total = songData.asObject()->find("total"); total && total->isArray()) {
        const auto& ids = total->asArray()->items;
        // Each page repeats the whole list: it is kept as it is when no id of it changed.
        bool same = ids.size() == _likesIds.size();
        // Ids are a few characters long: compared in place rather than by a call for each.
        auto sameId = [](std::string_view a, std::string_view b) {
            if (a.size() != b.size())
                return false;
            for (std::size_t k = 0; k < a.size(); ++k) {
                if (a[k] != b[k])
                    return false;
            }
            return true;
        };
        for (std::size_t i = 0; same && i < ids.size(); ++i)
            same = ids[i].isString() ? sameId(ids[i].asString(), _likesIds[i]) : ids[i].toString() == _likesIds[i];
        if (!same) {
            _likesIds.clear();
            _likesIds.reserve(ids.size());
            _likesIdHashes.clear();
            _likesIdHashes.reserve(ids.size());
            for (const auto& likeId : ids) {
                _likesIds.push_back(likeId.toString());
                _likesIdHashes.push_back(hashOf(_likesIds.back()));
            }
            _likesSongs.clear();
        }
    }
    if (_likesSongsGeneration != shared.generation() || _likesSongs.size() != _likesIds.size()) {
        _likesSongs.assign(_likesIds.size(), FoundSong {});
        _likesSongsGeneration = shared.generation();
    }
    // One song of each artist and title, the first in the list's order: a key's number is marked
    // with the merge that kept a song of it, in a table of all the numbers kept from one merge to
    // the next, so that it is neither cleared nor searched. The list is rewritten in place: a song
    // that stays at its place is not copied again.
    static std::vector<std::uint32_t> keptAt;
    static std::uint32_t merge = 0;
    if (keptAt.size() < shared.keyCount())
        keptAt.resize(shared.keyCount(), 0);
    if (++merge == 0) {
        std::fill(keptAt.begin(), keptAt.end(), 0);
        merge = 1;
    }
    _likes.reserve(_likesIds.size());
    std::size_t count = 0;
    for (std::size_t i = 0; i < _likesIds.size(); ++i) {
        FoundSong& found = _likesSongs[i];
        if (!found.entry) {
            // Another profile's pages may have brought the song since.
            const SharedSong* entry = shared.find(_likesIds[i], _likesIdHashes[i]);
            if (!entry)
                continue;
            found = {entry, entry->song.get(), entry->key};
        }
        if (keptAt[found.key] == merge)
            continue;
        keptAt[found.key] = merge;
        if (count == _likes.size())
            _likes.push_back(found.entry->song);
        else if (_likes[count].get() != found.song)
            _likes[count] = found.entry->song;
        ++count;
    }
    _likes.erase(_likes.begin() + static_cast<std::ptrdiff_t>(count), _likes.end());
    if (songData.hasOwn("nextPage")) {
        _hasReachedSongListEnd = false;
        _pagingNumber = songData.get("nextPage").toInt32();
    } else {
        _hasReachedSongListEnd = true;
    }
    _hasReachedCommonSongEnd = !songData.hasOwn("nextInCommonPage");
}

void ProfileDetails::updateWithLike(const std::shared_ptr<Song>& song)
{
    if (!song)
        return;
    for (const auto& liked : _likes) {
        if (liked->getBackEndLikeId() == song->getBackEndLikeId())
            return;
    }
    _likes.push_back(song);
}

void ProfileDetails::updateWithUnLike(std::string_view likeId)
{
    auto found = std::find_if(_likes.begin(), _likes.end(),
        [&](const std::shared_ptr<Song>& song) { return song->getBackEndLikeId() == likeId; });
    if (found != _likes.end())
        _likes.erase(found);
}

} // namespace brimble
