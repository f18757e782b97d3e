/*
 * Caches profiles by id with the time they were stored, and hands them out only while they are
 * younger than FRESH_SECONDS. The dictionary, _storedOrder and the count describe the same set of
 * ids, so they are filled and cleared together. An expired entry loses its value but keeps its id,
 * its place and its share of the count. Opponent objects live in a separate dictionary and carry
 * their own timestamp.
 */
#include "logic/proxy/ProfileProxy.h"

#include "logic/ProfileId.h"
#include "logic/vo/OpponentDetails.h"
#include "logic/vo/ProfileDetails.h"
#include "runtime/loop/Loop.h"

namespace brimble {

ProfileProxy::ProfileProxy()
{
    s_instance = this;
}

ProfileProxy::~ProfileProxy()
{
    if (s_instance == this)
        s_instance = nullptr;
}

double ProfileProxy::nowSeconds()
{
    return rt::now() / 1000.0;
}

void ProfileProxy::setProfileDetails(const std::shared_ptr<ProfileDetails>& value)
{
    if (!value)
        return;
    // Profiles without an id share the one entry under the empty string.
    std::string id = value->getId().value_or("");
    // Storing "p-1" twice renews its time and value but leaves the count at 1 and its place in the
    // order unchanged.
    if (!_profileDetailsDictionary.count(id)) {
        ++_profileDetailsDictionaryCount;
        _storedOrder.push_back(id);
    }
    _profileDetailsDictionary[id] = Entry {nowSeconds(), value};
    // This class does not override getAttr, so a callback that takes a value gets an empty one.
    triggerUpdate(onUpdateProfileDetails);
}

void ProfileProxy::collectIfNeeded(bool gCollectionActivated)
{
    if (!gCollectionActivated || _profileDetailsDictionaryCount <= MAX_STORED_PROFILE_DETAILS)
        return;
    _profileDetailsDictionary.clear();
    _storedOrder.clear();
    _opponentsProfileDetailsDictionary = rt::Value::newObject();
    _profileDetailsDictionaryCount = 0;
    ProfileDetails::emptySharedSongs();
}

std::shared_ptr<ProfileDetails> ProfileProxy::getProfileDetails(const std::string& profileId, bool gCollectionActivated)
{
    // Collection comes before the look-up: with the flag set and 51 entries stored, the wanted
    // profile is dropped as well and the result is null.
    collectIfNeeded(gCollectionActivated);
    auto found = _profileDetailsDictionary.find(profileId);
    if (found == _profileDetailsDictionary.end() || !found->second.value)
        return nullptr;
    // A profile stored at second 1000 is still returned at 2799 and is dropped at 2800.
    if (nowSeconds() - found->second.timestamp < FRESH_SECONDS)
        return found->second.value;
    found->second.value.reset();
    return nullptr;
}

std::shared_ptr<ProfileDetails> ProfileProxy::getProfileDetailsFromGrandoId(
    const std::string& grandoId, bool gCollectionActivated)
{
    collectIfNeeded(gCollectionActivated);
    const Entry* match = nullptr;
    // No early exit: a later match replaces an earlier one. The at() call relies on each listed id
    // being in the dictionary.
    for (const auto& id : _storedOrder) {
        const Entry& entry = _profileDetailsDictionary.at(id);
        if (entry.value && entry.value->getBrimId() == grandoId)
            match = &entry;
    }
    if (!match)
        return nullptr;
    if (nowSeconds() - match->timestamp < FRESH_SECONDS)
        return match->value;
    auto own = _profileDetailsDictionary.find(match->value->getId().value_or(""));
    if (own != _profileDetailsDictionary.end())
        own->second.value.reset();
    return nullptr;
}

std::shared_ptr<ProfileDetails> ProfileProxy::getProfileDetailsFromProfileId(
    const ProfileId& profileId, bool gCollectionActivated)
{
    auto nonEmpty = [](const auto& id) { return id && !id->empty(); };
    if (nonEmpty(profileId.getOpponentId()))
        return getProfileDetails(*profileId.getOpponentId(), gCollectionActivated);
    // This id is also looked up as a dictionary key, not by the scan over getBrimId.
    if (nonEmpty(profileId.getOpponentGrandoId()))
        return getProfileDetails(*profileId.getOpponentGrandoId(), gCollectionActivated);
    return nullptr;
}

void ProfileProxy::setOpponentProfileDetailsList(const rt::Value& value)
{
    if (!value.isObject())
        return;
    double now = nowSeconds();
    for (const auto& [id, opponent] : value.asObject()->entries()) {
        // The stamp becomes a property of the opponent's object, where
        // getOpponentProfileDetailsList reads it back.
        if (opponent.isObject())
            opponent.set("timestamp", now);
        _opponentsProfileDetailsDictionary.set(id, opponent);
    }
}

rt::Value ProfileProxy::getOpponentProfileDetailsList(const std::shared_ptr<ProfileDetails>& profileDetails) const
{
    if (!profileDetails)
        return rt::Value::null();
    rt::Value result = rt::Value::newObject();
    double now = nowSeconds();
    for (const auto& opponent : profileDetails->getOpponents()) {
        std::string id = opponent->getId().value_or("");
        if (!_opponentsProfileDetailsDictionary.hasOwn(id))
            return rt::Value::null();
        rt::Value entry = _opponentsProfileDetailsDictionary.get(id);
        // Written as a negated "less than" so that a timestamp which gives NaN counts as stale
        // too.
        if (!(now - entry.get("timestamp").toNumber() < FRESH_SECONDS))
            return rt::Value::null();
        result.set(id, entry);
    }
    return result;
}

void ProfileProxy::purge()
{
    ++_purges;
    AbstractProxy::purge();
    _profileDetailsDictionary.clear();
    _storedOrder.clear();
    _opponentsProfileDetailsDictionary = rt::Value::newObject();
    _profileDetailsDictionaryCount = 0;
    triggerUpdate(onUpdateProfileDetails);
}

} // namespace brimble
