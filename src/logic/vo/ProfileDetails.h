#pragma once

#include "runtime/values/Value.h"

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brim {
class BrimUser;
}

namespace rt {
class TextField;
}

namespace brimble {

class Genre;
class IsLikedSearchResults;
class LocationField;
class OpponentDetails;
class Song;

// A player's profile as the game server returns it: name, description, location, online state,
// opponents, the song likes (paged) and the playlists. The song details of every profile's likes
// pages are shared class-wide.
class ProfileDetails {
public:
    static constexpr std::string_view COMMON_LIKES_MODE = "CommonLikesFetch";
    static constexpr std::string_view PROFILE_LIKES_MODE = "AllLikesFetch";
    static constexpr std::int32_t MAX_BEST_PLAYLIST = 5;

    static constexpr std::int32_t LOW_ACCEPTANCE_RATE = 0;
    static constexpr std::int32_t NORMAL_ACCEPTANCE_RATE = 1;
    static constexpr std::int32_t HIGH_ACCEPTANCE_RATE = 2;

    explicit ProfileDetails(const rt::Value& data);
    ~ProfileDetails();
    ProfileDetails(const ProfileDetails&) = delete;
    ProfileDetails& operator=(const ProfileDetails&) = delete;

    const std::optional<std::string>& getId() const { return _id; }
    const std::optional<std::string>& getBrimId() const { return _brimId; }
    const std::optional<std::string>& getBrimPictureUrl() const { return _brimPictureUrl; }
    const std::optional<std::string>& getFacebookId() const { return _fuid; }
    std::string getName() const { return _name.value_or(""); }
    std::string getDescription() const { return _description.value_or(""); }
    bool getIsOnline() const { return _onlineStatus; }
    std::int32_t getMusicCompatibilityNumber() const { return _musicCompatibility; }
    std::int32_t getHighScore() const { return _highScore; }
    std::int32_t getWeeklyHighScore() const { return _weeklyHighScore; }
    bool canBeChallenged() const { return _canBeChallenged; }
    std::int32_t getPagingNumber() const { return _pagingNumber; }
    bool getIsBeingUpdated() const { return _isBeingUpdated; }
    void setIsBeingUpdated(bool value) { _isBeingUpdated = value; }
    const std::vector<std::shared_ptr<OpponentDetails>>& getOpponents() const { return _opponents; }
    // The list itself, for the pages that sort it in place for every holder.
    std::vector<std::shared_ptr<OpponentDetails>>& opponents() { return _opponents; }
    const std::vector<std::shared_ptr<Song>>& getLikes() const { return _likes; }
    const std::vector<std::shared_ptr<Genre>>& getPlaylists() const { return _playlists; }
    const std::vector<std::shared_ptr<Genre>>& getUserPlaylists() const { return _userPlaylists; }
    // The lists themselves, for the pages that sort them in place for every holder.
    std::vector<std::shared_ptr<Song>>& likes() { return _likes; }
    std::vector<std::shared_ptr<Genre>>& playlists() { return _playlists; }
    std::vector<std::shared_ptr<Genre>>& userPlaylists() { return _userPlaylists; }
    std::int32_t getNumberOfLikes() const { return static_cast<std::int32_t>(_likesIds.size()); }
    bool getHasReachedSongListEnd(std::string_view type) const
    {
        return type == COMMON_LIKES_MODE ? _hasReachedCommonSongEnd : _hasReachedSongListEnd;
    }
    bool getIsChallengeable(const std::optional<std::string>& userId = std::nullopt) const;
    std::shared_ptr<Genre> getPlaylistById(std::string_view id) const;
    double getLastOnlineTimestamp() const { return _lastOnlineTimestamp; }
    const rt::Value& getAchievements() const { return _achievements; }
    std::int32_t getAchievementsNumber() const;
    std::int32_t getAchievementsEarned() const;
    std::int32_t getPlaylistsNumber() const { return static_cast<std::int32_t>(_playlists.size()); }
    // Logs "Change Profile Description" when the text changes.
    void setDescription(std::optional<std::string> value);
    std::int32_t getAcceptanceRate() const;
    bool getHasHighAcceptanceRate() const { return _acceptanceRate > 0.5; }
    std::vector<std::shared_ptr<Song>> getCommonLikes() const;
    std::int32_t getTotalCommonLikesNumber() const;
    bool getIsPresentInUserGenre(const Genre* genre) const;
    bool getIsPresentInProfileGenre(const Genre* genre) const;
    void updatePlaylistActivation(const Genre& genre);
    // Sorts the playlists by experience, highest first (in place), and returns the first five.
    std::vector<std::shared_ptr<Genre>> getBestPlaylistInCommon();
    // Who likes which song: this profile's likes and the signed-in player's.
    std::shared_ptr<IsLikedSearchResults> toLikesSearchResult() const;
    // The platform profile's location (the signed-in player's only when it lets others see it).
    std::optional<std::string> getLocation() const;
    void registerLocationTextField(const std::shared_ptr<rt::TextField>& field);
    void onGetBrimUser(const std::shared_ptr<brim::BrimUser>& user);
    const std::shared_ptr<brim::BrimUser>& brimUser() const { return _brimUser; }

    // Merges one page of likes.
    void updateWithSongData(const rt::Value& songData);
    void updateWithLike(const std::shared_ptr<Song>& song);
    void updateWithUnLike(std::string_view likeId);

    static void emptySharedSongs();
    static std::size_t sharedSongCount();

private:
    struct SharedSong;
    class SharedSongs;
    // A listed id's shared song once one is found, with what a merge reads of it in the list's
    // order beside the entry, so that the entry itself is read only for a song new at its place.
    struct FoundSong {
        const SharedSong* entry {nullptr};
        const Song* song {nullptr};
        std::uint32_t key {0};
    };
    static SharedSongs& sharedSongs();
    void readPlaylists(const rt::Value& data, std::string_view key, std::string_view sentKey,
        std::vector<std::shared_ptr<Genre>>& list, rt::Value& sent, rt::Value& hash);

    std::optional<std::string> _id;
    std::optional<std::string> _name;
    std::string _location;
    bool _onlineStatus {false};
    std::optional<std::string> _description;
    std::optional<std::string> _fuid;
    double _acceptanceRate {std::numeric_limits<double>::quiet_NaN()};
    std::int32_t _musicCompatibility {0};
    std::vector<std::shared_ptr<OpponentDetails>> _opponents;
    std::vector<std::shared_ptr<Song>> _likes;
    rt::Value _userLikes {rt::Value::null()};
    std::vector<std::shared_ptr<Genre>> _playlists;
    std::vector<std::shared_ptr<Genre>> _userPlaylists;
    rt::Value _sentPlaylists {rt::Value::null()};
    rt::Value _userSentPlaylists {rt::Value::null()};
    rt::Value _achievements;
    std::int32_t _weeklyHighScore {0};
    std::int32_t _highScore {0};
    double _lastOnlineTimestamp {std::numeric_limits<double>::quiet_NaN()};
    rt::Value _userPlaylistsHash {rt::Value::null()};
    rt::Value _profilePlaylistsHash {rt::Value::null()};
    bool _hasReachedCommonSongEnd {false};
    bool _hasReachedSongListEnd {false};
    std::int32_t _pagingNumber {0};
    bool _canBeChallenged {true};
    bool _isBeingUpdated {false};
    std::optional<std::string> _brimId;
    std::optional<std::string> _brimPictureUrl;
    std::shared_ptr<brim::BrimUser> _brimUser;
    std::unique_ptr<LocationField> _locationField;
    std::vector<std::string> _likesIds;
    // Beside each listed id: its hash, and its shared song once one was found. A song found stays
    // the id's until the shared songs are emptied, which changes their generation, so a page merged
    // later looks up only the ids still without one.
    std::vector<std::size_t> _likesIdHashes;
    std::vector<FoundSong> _likesSongs;
    std::uint64_t _likesSongsGeneration {0};
    std::shared_ptr<int> _lifetime {std::make_shared<int>(0)};
};

} // namespace brimble
