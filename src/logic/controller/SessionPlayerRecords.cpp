/*
 * Fills and reads the session's store of other players' platform records. Ids asked for are cut
 * down to those neither stored nor already requested, fetched in one batch, and written to the
 * session before the caller's callback runs. The picture lookup reads the same store and starts a
 * fetch itself when it finds no record, so a later call can succeed where the first returned
 * nothing. The shared state is the queue of ids in flight, which must be released on each outcome
 * or those ids would not be asked for again.
 */
#include "logic/controller/SessionController.h"
#include "logic/controller/SessionLookups.h"

#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimProfile.h"
#include "brimsdk/core/BrimUser.h"
#include "brimsdk/services/UserService.h"
#include "core/log/Logger.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/pvp/PvPStatus.h"

#include <algorithm>

// The platform records of other players the session keeps: fetched when missing, stored, and their
// pictures.

namespace brimble {

using namespace session;

void SessionController::refreshBrimInfo(const std::vector<std::string>& grandoIds, std::function<void()> callback)
{
    std::vector<std::string> missing = getMissingStoredData(grandoIds);
    std::vector<std::string> batch;
    // Empty ids, repeats and ids already in flight drop out here. With "a" in flight, missing ids
    // {"a", "b", "b", ""} leave the batch {"b"}.
    for (const auto& id : missing) {
        const bool queued
            = std::find(_grandwellCallQueue.begin(), _grandwellCallQueue.end(), id) != _grandwellCallQueue.end();
        const bool inBatch = std::find(batch.begin(), batch.end(), id) != batch.end();
        if (!id.empty() && !queued && !inBatch)
            batch.push_back(id);
    }
    // The callback runs before this method returns, also when the ids are still awaited by another
    // batch, so it does not promise that the records are there.
    if (batch.empty()) {
        if (callback)
            callback();
        return;
    }
    _grandwellCallQueue.insert(_grandwellCallQueue.end(), batch.begin(), batch.end());
    rt::Value ids = rt::Value::newArray();
    for (const auto& id : batch)
        ids.asArray()->push(id);
    std::weak_ptr<int> alive = _alive;
    // The batch is copied into the closure because the answer can arrive after this method has
    // returned. Once the controller is gone neither the queue nor the callback is touched.
    auto done = [this, alive, batch, callback] {
        if (alive.expired())
            return;
        // Each batch takes out its own ids, answered or not: an id without a record may be asked
        // for again, and another batch in flight keeps its own.
        for (const auto& id : batch)
            std::erase(_grandwellCallQueue, id);
        if (callback)
            callback();
    };
    // The ids are queued by now, so this exit goes through done() too, which frees them for a
    // later attempt.
    if (!brim::Brim::environment()) {
        Logger::warn("SessionController.refreshBrimInfo", "the platform library is not configured");
        done();
        return;
    }
    // Records are stored before done() runs, so the callback can read them. A failed request also
    // ends in done(), and the callback gets no sign of the failure.
    brim::Brim::userService().getUsers(ids, false)->onResult([this, alive, done](const auto& result) {
        if (!alive.expired() && result.isRight())
            onMissingBrimInfoCollected(result.right());
        done();
    });
}

void SessionController::onMissingBrimInfoCollected(const std::vector<std::shared_ptr<brim::BrimUser>>& users)
{
    for (const auto& record : users) {
        if (!record)
            continue;
        storeBrimData(record);
        std::erase(_grandwellCallQueue, record->id());
    }
    // With the whole batch stored, the match statuses are gone through once, and each whose
    // opponent has a stored record is given it, whether that record came now or earlier.
    std::shared_ptr<SessionProxy> session = sessionProxy();
    if (!session || !session->getPvpStatusArray())
        return;
    for (const auto& status : *session->getPvpStatusArray()) {
        if (!status || !status->getOpponentBrimId())
            continue;
        if (auto record = getStoredData(*status->getOpponentBrimId()))
            status->setBrimInfo(record);
    }
}

void SessionController::storeBrimData(const std::shared_ptr<brim::BrimUser>& value)
{
    if (auto session = sessionProxy())
        session->setBrimData(value);
}

std::shared_ptr<brim::BrimUser> SessionController::getStoredData(const std::string& userId) const
{
    auto session = sessionProxy();
    return session ? session->getBrimData(userId) : nullptr;
}

std::vector<std::string> SessionController::getMissingStoredData(const std::vector<std::string>& grandoIds) const
{
    // Without a session the full list counts as missing, while a null answer from the session
    // counts as nothing missing.
    auto session = sessionProxy();
    if (!session)
        return grandoIds;
    auto missing = session->getMissingBrimDataId(std::make_shared<std::vector<std::string>>(grandoIds));
    return missing ? *missing : std::vector<std::string>();
}

// Looks in the controller's own table first, then at the session's picture address, then at the
// stored platform record. An empty result means no picture is known yet or the player has none.
std::string SessionController::getGrandoPictureUrl(const std::string& grandoId)
{
    auto known = grandoPictureUrls.find(grandoId);
    if (known != grandoPictureUrls.end())
        return known->second;
    if (grandoId.empty())
        return {};
    auto session = sessionProxy();
    if (session) {
        std::optional<std::string> url = session->getPicUrl(grandoId);
        if (url && !url->empty())
            return *url;
    }
    if (auto record = getStoredData(grandoId)) {
        if (record->profile() && record->profile()->pictureURL())
            return *record->profile()->pictureURL();
        // A stored record without a picture ends the search here, so it does not trigger a fetch
        // on each call.
        return {};
    }
    // The caller gets an empty address now and has to ask again later. Repeated calls meanwhile
    // send nothing more, as the id is in the queue. Without a session there would be nowhere to
    // store the answer.
    if (session)
        refreshBrimInfo(std::vector<std::string> {grandoId}, nullptr);
    return {};
}

void SessionController::refreshBrimInfo(const rt::Value& grandoIds, Callback callback)
{
    std::vector<std::string> ids;
    // A value that is not an array becomes an empty list, and null entries are skipped, so the
    // other overload receives plain strings.
    if (grandoIds.isArray()) {
        for (const auto& id : grandoIds.asArray()->items) {
            if (!id.isNullish())
                ids.push_back(id.toString());
        }
    }
    refreshBrimInfo(ids, std::move(callback));
}

} // namespace brimble
