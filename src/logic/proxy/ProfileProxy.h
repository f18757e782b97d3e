#pragma once

#include "logic/proxy/AbstractProxy.h"
#include "runtime/values/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace brimble {

class ProfileDetails;
class ProfileId;

// Profile pages with a freshness limit of 30 minutes on the loop's wall clock, and the opponent
// lists of profiles; the cache is emptied once it has taken more than 50 entries.
class ProfileProxy : public AbstractProxy {
public:
    static constexpr int MAX_STORED_PROFILE_DETAILS = 50;
    static constexpr double FRESH_SECONDS = 1800;
    static constexpr std::string_view onUpdateProfileDetails = "_profileDetails";

    ProfileProxy();
    ~ProfileProxy() override;
    static ProfileProxy* instance() { return s_instance; }

    void setProfileDetails(const std::shared_ptr<ProfileDetails>& value);
    std::shared_ptr<ProfileDetails> getProfileDetails(const std::string& profileId, bool gCollectionActivated = false);
    std::shared_ptr<ProfileDetails> getProfileDetailsFromGrandoId(
        const std::string& grandoId, bool gCollectionActivated = false);
    std::shared_ptr<ProfileDetails> getProfileDetailsFromProfileId(
        const ProfileId& profileId, bool gCollectionActivated = false);
    void setOpponentProfileDetailsList(const rt::Value& value);
    // The cached opponent objects of the profile's opponents, only when every one is cached and
    // fresh; null otherwise.
    rt::Value getOpponentProfileDetailsList(const std::shared_ptr<ProfileDetails>& profileDetails) const;

    int profileDetailsCount() const { return _profileDetailsDictionaryCount; }

    void purge() override;
    int purges() const { return _purges; }

private:
    struct Entry {
        double timestamp {0};
        std::shared_ptr<ProfileDetails> value; // null once expired
    };
    static double nowSeconds();
    void collectIfNeeded(bool gCollectionActivated);

    static inline ProfileProxy* s_instance {nullptr};
    // Found by id; the look-up by platform id walks the ids in the order they were first stored,
    // so that of two profiles of one player the one stored later wins.
    std::unordered_map<std::string, Entry> _profileDetailsDictionary;
    std::vector<std::string> _storedOrder;
    int _profileDetailsDictionaryCount {0};
    rt::Value _opponentsProfileDetailsDictionary {rt::Value::newObject()};
    int _purges {0};
};

} // namespace brimble
