/*
 * Turns user records into stored BrimUser and BrimProfile models and fetches such records from the
 * platform. Replies to getUser and getUsers and real-time "user" messages all end in
 * processUserData, which reads the id, passes the signed-in player's record to the account
 * service, and otherwise updates the one stored model of that id. The profile is built from the
 * same record and filed under the same id. Optional members are applied only when the record has
 * them, so a partial record leaves the rest of the model as it was. The fetches join the reply
 * with custom data, which is an already completed empty list when none was asked for.
 */
#include "brimsdk/services/UserService.h"

#include "async/TriggerFuture.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimApp.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/core/BrimProfile.h"
#include "brimsdk/core/BrimSignalQueue.h"
#include "brimsdk/core/BrimUser.h"
#include "brimsdk/core/ModelVectors.h"
#include "brimsdk/core/Store.h"
#include "brimsdk/server/BrimSDKRequest.h"
#include "brimsdk/server/BrimURLRequest.h"
#include "brimsdk/services/AccountService.h"
#include "brimsdk/services/AppService.h"
#include "brimsdk/services/ReplyAndCustomData.h"
#include "brimsdk/services/connection/duo/BrimDuo.h"
#include "brimsdk/services/connection/duo/DuoService.h"
#include "brimsdk/services/realtime/RealTimeService.h"
#include "brimsdk/utils/BrimLogger.h"
#include "runtime/values/Text.h"

#include <tuple>

namespace brim {

namespace {

} // namespace

// The copy of "id" is written into the caller's own record, although the parameter is const: after
// the call {"id": "u7"} also holds "userId": "u7". Later steps and other services given the same
// record can then read "userId" alone.
std::optional<std::string> UserService::userIdOf(const rt::Value& data)
{
    if (!data.isObject())
        return std::nullopt;
    // The test is for the member, not its value: {"userId": null, "id": "u7"} is not filled in
    // from "id" and yields no id.
    if (!data.hasOwn("userId") && data.hasOwn("id"))
        data.set("userId", data.get("id"));
    rt::Value id = data.get("userId");
    if (id.isNullish())
        return std::nullopt;
    // Ids are compared and filed as text, so a numeric 12 becomes "12".
    return id.toString();
}

namespace {

// The stored model of the id, made and filed when there is none.
template<typename T> std::shared_ptr<T> filed(const std::string& id)
{
    Store& store = Store::instance();
    auto model = store.getModel<T>(id);
    if (!model) {
        model = std::make_shared<T>(id);
        // Filed before its members are set, and without a dispatch, so that a lookup of the same
        // id during the processing finds this instance and no second one is made.
        store.updateModel(model, false, true);
    }
    return model;
}

// Applies a list member through changeIterableProperty; anything but a list is skipped.
void changeList(BrimModel& model, const char* field, const rt::Value& list, const char* member)
{
    // `field` names the model's list and `member` the record's entry; the latter is used for the
    // log line alone.
    if (!list.isArray()) {
        BrimLogger::warn("UserService", std::string("skipped \"") + member + "\" of " + model.id() + ": not a list");
        return;
    }
    model.changeIterableProperty(field, list, false);
}

} // namespace

// The first four signals are the store's own for BrimUser, so they report changes whichever
// service made them. updateContactState is a separate signal created here.
UserService::UserService()
    : addedUser(Store::instance().added(BrimUser::staticClassInfo()))
    , updatedUser(Store::instance().updated(BrimUser::staticClassInfo()))
    , removedUser(Store::instance().removed(BrimUser::staticClassInfo()))
    , changedUser(Store::instance().changed(BrimUser::staticClassInfo()))
    , updateContactState(std::make_shared<brimble::Signal<std::shared_ptr<BrimUser>>>())
{
    // The handler captures nothing and asks the facade for the service when a message arrives, so
    // it keeps no pointer to this object.
    RealTimeService::instance().registerProcessor("user",
        [](const rt::Value& userData, bool dispatch) { Brim::userService().processUserData(userData, dispatch); });
}

std::string UserService::userPath(const std::string& userId, const std::string& action)
{
    // Only the id is encoded. The action goes in as it stands and must be a plain path text chosen
    // by the code.
    return "/user/" + rt::encodeURIComponent(userId) + "/" + action;
}

std::shared_ptr<BrimUser> UserService::processUserData(const rt::Value& userData, bool dispatch)
{
    auto id = userIdOf(userData);
    auto meId = Brim::meID();
    // This check comes before anything is filed; otherwise the signed-in player would get a plain
    // BrimUser beside the BrimMe.
    if (id && meId && *id == *meId)
        return Brim::accountService().processMeData(userData, dispatch);
    if (!id)
        return nullptr;
    Store& store = Store::instance();
    auto user = filed<BrimUser>(*id);
    // The profile reads the id again from the same record, and as one was found above, it cannot
    // come back null here.
    user->changeField("_profile", user->_profile, rt::Value(processProfileData(userData)));
    if (userData.hasOwn("vip")) {
        // Only "isActive" is taken from the object. A plain value such as "yes" is logged and
        // skipped, and the former state stays.
        rt::Value vip = userData.get("vip");
        if (vip.isReferenceType())
            user->changeField("_hasVip", user->_hasVip, vip.get("isActive"));
        else
            BrimLogger::warn("UserService", "skipped \"vip\" of " + *id + ": not an object");
    }
    if (userData.hasOwn("isDeleted"))
        user->changeField("deleted", user->deleted, userData.get("isDeleted"));
    // A "contactId" marks the record as describing a contact too. The duo made from it is wrapped
    // in a list of one, because list fields are changed by lists.
    if (userData.hasOwn("contactId")) {
        if (auto duo = DuoService::instance().processDuoData(userData, false))
            changeList(*user, "_duos", rt::Value::array({rt::Value(duo)}), "contactId");
    }
    if (userData.hasOwn("data"))
        user->changeDynamicProperty("_data", userData.get("data"));
    // The caller's dispatch is applied to the user only here, after its members are set, so
    // listeners do not meet a half-filled user.
    store.updateModel(user, dispatch, true);
    return user;
}

std::shared_ptr<BrimUser> UserService::processUserOfId(const rt::Value& userId)
{
    if (userId.isNullish())
        return nullptr;
    const std::string id = userId.toString();
    // The account service works on records, so for the signed-in player the one-member record is
    // made after all.
    if (auto meId = Brim::meID(); meId && id == *meId)
        return Brim::accountService().processMeData(rt::Value::object({{"userId", userId}}), false);
    auto user = filed<BrimUser>(id);
    user->changeField("_profile", user->_profile, rt::Value(processProfileOfUser(userId)));
    Store::instance().updateModel(user, false, true);
    return user;
}

std::shared_ptr<BrimProfile> UserService::processProfileOfUser(const rt::Value& userId)
{
    if (userId.isNullish())
        return nullptr;
    auto profile = filed<BrimProfile>(userId.toString());
    Store::instance().updateModel(profile, false, true);
    return profile;
}

std::shared_ptr<BrimProfile> UserService::processProfileData(const rt::Value& profData)
{
    auto id = userIdOf(profData);
    if (!id)
        return nullptr;
    Store& store = Store::instance();
    auto profile = filed<BrimProfile>(*id);
    using Text = std::optional<std::string> BrimProfile::*;
    // Each row holds the record's member, the field name given to changeField and the field
    // itself. Row order counts: "bio" and "description" both write _bio, so with both present the
    // later row, "description", wins.
    static constexpr std::tuple<const char*, const char*, Text> MEMBERS[] = {
        {"username", "_userName", &BrimProfile::_userName}, {"facebookId", "_facebookID", &BrimProfile::_facebookID},
        {"pictureUrl", "_pictureURL", &BrimProfile::_pictureURL}, {"firstName", "_firstName", &BrimProfile::_firstName},
        {"lastName", "_lastName", &BrimProfile::_lastName}, {"gender", "_gender", &BrimProfile::_gender},
        {"birthdate", "_birthDate", &BrimProfile::_birthDate}, {"bio", "_bio", &BrimProfile::_bio},
        {"description", "_bio", &BrimProfile::_bio}, {"location", "_location", &BrimProfile::_location}};
    // An id was found, so the record is an object: each member is looked up once.
    const rt::Object& record = *profData.asObject();
    for (const auto& [member, name, field] : MEMBERS) {
        // An absent member gives a null pointer and leaves its field alone; a present one is
        // applied even when its text is empty.
        if (const rt::Value* value = record.find(member))
            profile->changeField(name, (*profile).*field, *value);
    }
    if (profData.hasOwn("appIds")) {
        rt::Value appIds = profData.get("appIds");
        if (appIds.isArray()) {
            auto apps = ModelVectors::of("com.corvane.brimsdk.models::BrimApp");
            for (const auto& appId : appIds.asArray()->items) {
                // Each id is wrapped as a record of its own, so an app not yet known is created
                // bare. Entries that give no app are left out.
                if (auto app = AppService::instance().processAppData(rt::Value::object({{"appId", appId}}), true))
                    apps->push(rt::Value(app));
            }
            // The apps are added to those the profile has; an app missing from this record is not
            // removed.
            profile->changeIterableProperty("_apps", rt::Value(apps), false);
        } else {
            BrimLogger::warn("UserService", "skipped \"appIds\" of " + *id + ": not a list");
        }
    }
    if (profData.hasOwn("lastConnection"))
        profile->changeField("_lastConnection", profile->_lastConnection, profData.get("lastConnection"));
    store.updateModel(profile, false, true);
    return profile;
}

brimble::FuturePtr<std::shared_ptr<BrimUser>> UserService::getUser(const std::string& userID, bool getCustomData)
{
    using Result = brimble::Future<std::shared_ptr<BrimUser>>;
    // The mark counts anywhere in the id, so "x-pending_1" is refused as well as "pending_123".
    if (userID.find("pending_") != std::string::npos)
        return Result::failed(rt::Value("Temp User"));
    if (userID.empty())
        return Result::failed(rt::Value("INVALID_USER_ID"));
    auto meId = Brim::meID();
    if (meId && *meId == userID) {
        // Maps the BrimMe to its base type, so callers get the same result type on both routes.
        return Brim::accountService().getMe(getCustomData)->map([](const std::shared_ptr<BrimMe>& me) {
            return std::static_pointer_cast<BrimUser>(me);
        });
    }
    auto custom = getCustomData ? Store::instance().getCustomModels(
                      BrimUser::staticClassInfo(), rt::Value::array({rt::Value(userID)}), std::string("user"), false)
                                : brimble::Future<Store::ModelList>::completed({});
    // A slot shared by the two lambdas below: the reply handler writes it and the last one reads
    // it for the result. It starts out null and stays so when the reply has no user id.
    auto kept = std::make_shared<std::shared_ptr<BrimUser>>();
    auto request = BrimSDKRequest::call(userPath(userID, "get"));
    // The handler holds a bare `this`, so the service has to outlive the request.
    request->onSuccess([this, kept](const rt::Value& reply) { *kept = processUserData(reply, false); });
    return afterReplyAndCustomData<std::shared_ptr<BrimUser>>(request, custom, [kept] { return *kept; });
}

brimble::FuturePtr<UserService::UserList> UserService::getUsers(const rt::Value& userIds, bool getCustomData)
{
    // Anything but a list is replaced by an empty one; the request is still sent, with no ids in
    // it.
    rt::Value ids = userIds.isArray() ? userIds : rt::Value::newArray();
    auto custom = getCustomData
        ? Store::instance().getCustomModels(BrimUser::staticClassInfo(), ids, std::string("user"), false)
        : brimble::Future<Store::ModelList>::completed({});
    auto kept = std::make_shared<UserList>();
    auto request = BrimSDKRequest::call("/user/get", rt::Value::object({{"userIds", ids}}));
    request->onSuccess([this, kept](const rt::Value& reply) {
        Store::ModelList models;
        Store::processMultipleModelsWithData(
            reply, "users", [this](const rt::Value& entry) { return processUserData(entry, false); }, &models);
        // The store's helper collects base models, so each is cast back. The signed-in player's
        // entry is a BrimMe, which is a BrimUser and therefore stays in the list.
        for (const auto& model : models) {
            if (auto user = std::dynamic_pointer_cast<BrimUser>(model))
                kept->push_back(user);
        }
    });
    return afterReplyAndCustomData<UserList>(request, custom, [kept] { return *kept; });
}

std::shared_ptr<BrimUser> UserService::getCachedUserById(const std::string& id) const
{
    // Looks in the store only, without a request. The signed-in player's record is not filed as a
    // BrimUser, so that id gives null here.
    return Store::instance().getModel<BrimUser>(id);
}

UserService::UserList UserService::getCachedUsers() const
{
    return ModelVectors::held<BrimUser>();
}

} // namespace brim
