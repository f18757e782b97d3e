#pragma once

#include "runtime/values/Value.h"

#include <cstdint>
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
class LocationField;
class PvPStatus;

// The short card of an opponent or of a suggested best match.
class OpponentDetails {
public:
    explicit OpponentDetails(const rt::Value& data);
    ~OpponentDetails();
    OpponentDetails(const OpponentDetails&) = delete;
    OpponentDetails& operator=(const OpponentDetails&) = delete;

    // "City, Region, Country": the region only in the US; "ZZ", "null" and "?" count as no place.
    static std::string computeLocation(const std::optional<std::string>& city, const std::optional<std::string>& region,
        const std::optional<std::string>& country);

    const std::optional<std::string>& getOpponentId() const { return id; }
    const std::optional<std::string>& getId() const { return id; }
    const std::optional<std::string>& getOpponentBrimId() const { return brimId; }
    const std::optional<std::string>& getFacebookId() const { return fuid; }
    const std::optional<std::string>& getName() const { return name; }
    const std::optional<std::string>& getCity() const { return city; }
    const std::vector<std::shared_ptr<Genre>>& getBestPlaylists() const { return bestPlaylists; }
    bool getIsVip() const { return isVip; }
    bool getIsOnline() const { return isOnline; }
    std::int32_t getMusicCompatibilityNumber() const { return musicCompatibility; }
    std::int32_t getLastConnectionTimestamp() const { return lastConnection; }
    // The stored picture URL of the platform profile.
    const std::optional<std::string>& getOpponentBrimPicUrl() const { return brimPictureUrl; }
    // The challenge with this opponent, looked up once and kept.
    std::shared_ptr<PvPStatus> getPvpStatus();
    // Whether a challenge with this opponent runs, looked up afresh.
    bool getChallenged() const;
    // The platform profile's location; none while the platform user or its profile is unknown.
    std::optional<std::string> getLocation() const;
    void registerLocationTextField(const std::shared_ptr<rt::TextField>& field);
    void onGetBrimUser(const std::shared_ptr<brim::BrimUser>& user);

    std::optional<std::string> id;
    std::optional<std::string> name;
    std::optional<std::string> fuid;
    std::optional<std::string> country;
    std::optional<std::string> region;
    std::optional<std::string> city;
    std::string location;
    std::vector<std::shared_ptr<Genre>> bestPlaylists;
    bool isVip {false};
    std::int32_t musicCompatibility {0};
    bool isOnline {false};
    std::int32_t lastConnection {0};
    std::optional<std::string> brimId;
    std::optional<std::string> brimPictureUrl;
    std::shared_ptr<PvPStatus> pvp;
    std::shared_ptr<brim::BrimUser> brimUser;

private:
    std::unique_ptr<LocationField> _locationField;
    std::shared_ptr<int> _lifetime {std::make_shared<int>(0)};
};

// The playlists of a list member, each built with Genre.createFromObject; one that cannot be read
// is skipped with an error line naming it, and the others are kept.
std::vector<std::shared_ptr<Genre>> readGenreList(const rt::Value& list, std::string_view where);

// What the game server says of one of a profile's opponents now: whether they are online and how
// close their music is to the player's, in percent.
struct OpponentActivity {
    using ById = std::map<std::string, OpponentActivity>;
    static constexpr std::string_view DROPPED = "dropped an opponent's activity that is no record";

    bool online {false};
    double musicCompatibility {0};

    // None for an entry that is no record. Online only for the mark true; the compatibility a
    // number or the text of one, else 0.
    static std::optional<OpponentActivity> fromJson(const rt::Value& entry);
    // The entries of a reply's map by opponent id, those that are no record left out with a
    // warning under `logTitle`; none for a value that is no map.
    static ById mapFromValue(const rt::Value& map, std::string_view logTitle);
    // The map as the reply gave it, for a page kept in the history.
    static rt::Value mapToValue(const ById& activities);
};

} // namespace brimble
