#pragma once

#include "runtime/values/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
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

} // namespace brimble
