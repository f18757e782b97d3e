/*
 * Turns group data from real-time pushes and from request replies into BrimGroup models in the
 * Store, and sends the group requests. Pushes and group replies meet in processGroupData, which
 * finds or creates the model by id and changes only the fields the data names. Replies to listing
 * and creating have their "users" processed before their groups, so that member ids meet users
 * already filled in. Topic changes go onto the shared signal queue and reach listeners when that
 * queue is released. The cached lookups read the store and send nothing.
 */
#include "brimsdk/services/connection/group/GroupService.h"

#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimSignalQueue.h"
#include "brimsdk/core/BrimUser.h"
#include "brimsdk/core/ModelVectors.h"
#include "brimsdk/core/Store.h"
#include "brimsdk/server/BrimSDKRequest.h"
#include "brimsdk/server/ServerError.h"
#include "brimsdk/services/ServiceSingleton.h"
#include "brimsdk/services/UserService.h"
#include "brimsdk/services/chat/BrimChat.h"
#include "brimsdk/services/chat/ChatService.h"
#include "brimsdk/services/connection/group/BrimGroup.h"
#include "brimsdk/services/realtime/RealTimeService.h"
#include "brimsdk/utils/BrimLogger.h"
#include "runtime/testing/ResetList.h"
#include "runtime/values/Text.h"

#include <algorithm>

namespace brim {

namespace {

using rt::Value;

// Used when the group is null or has an empty id; a call with nobody to add fails without this
// value.
brimble::Failure invalidInput()
{
    return ServerError::failure(Value(std::string("INVALID_INPUT")));
}

// The "users" of a reply, keyed by user id, into users.
void processUsers(const Value& reply)
{
    // A reply without "users" is normal and passes silently; only a "users" of the wrong type is
    // logged.
    if (!reply.isReferenceType() || !reply.hasOwn("users"))
        return;
    if (!reply.get("users").isObject()) {
        BrimLogger::warn("GroupService", "skipped \"users\": not an object");
        return;
    }
    Store::processMultipleModelsWithData(reply, "users",
        [](const Value& entry) -> BrimModelPtr { return Brim::userService().processUserData(entry, false); });
}

// The "group" of a reply; null when it has none that is an object.
Value groupOf(const Value& reply)
{
    // The null returned here makes processGroupData return nullptr, so a reply without a usable
    // group gives the caller a null group.
    Value group = reply.isReferenceType() ? reply.get("group") : Value();
    if (!group.isObject()) {
        BrimLogger::warn("GroupService", "the reply carries no group");
        return Value::null();
    }
    return group;
}

Value idList(const std::vector<std::string>& ids)
{
    auto list = rt::Array::create();
    for (const auto& id : ids)
        list->push(Value(id));
    return Value(list);
}

// Compares pointers, not ids, so the given users must be the very objects the groups hold, such as
// those taken from the store. An empty user list is held by any group, which makes
// getCachedGroupsWithUsers({}) return all cached groups.
bool holdsAll(const std::vector<std::shared_ptr<BrimUser>>& members, const GroupService::UserList& users)
{
    return std::all_of(users.begin(), users.end(),
        [&](const auto& u) { return std::find(members.begin(), members.end(), u) != members.end(); });
}

} // namespace

GroupService& GroupService::instance()
{
    // A function-local static, so the reset function is registered once, on the first call,
    // however often the instance is fetched.
    static const rt::testing::ResetOnce resetRegistration {"brim::GroupService", &GroupService::resetForTesting};
    return ServiceSingleton<GroupService>::instance();
}

GroupService::GroupService()
    : addedGroup(Store::instance().added(BrimGroup::staticClassInfo()))
    , updatedGroup(Store::instance().updated(BrimGroup::staticClassInfo()))
    , removedGroup(Store::instance().removed(BrimGroup::staticClassInfo()))
    , changedGroup(Store::instance().changed(BrimGroup::staticClassInfo()))
{
    // Claimed before the handlers below are registered, so a second construction throws without
    // touching the real-time service.
    ServiceSingleton<GroupService>::claim("GroupService should only be accessed via Brim.groupService");
    // The handlers look the service up on each call and do not capture this, so they keep no
    // pointer to an instance that resetForTesting has dropped.
    RealTimeService::instance().registerProcessor("group",
        [](const Value& groupData, bool dispatch) { GroupService::instance().processGroupData(groupData, dispatch); });
    RealTimeService::instance().registerDeleter(
        "group", [](const std::string& id) { GroupService::instance().deleteGroup(id); });
}

std::optional<std::string> GroupService::groupPath(const std::string& id, const std::string& action)
{
    if (id.empty())
        return std::nullopt;
    // Without the encoding, an id such as "a/b" would add a path segment and address something
    // else.
    return "/group/" + rt::encodeURIComponent(id) + "/" + action;
}

void GroupService::queueTopicChanged(const GroupPtr& group)
{
    // Queued, not dispatched: listeners hear of the change when the signal queue is released, by
    // which time the rest of the group data can be applied.
    Brim::signalQueue().queueSignalWithValue(groupTopicChanged, Value(group));
}

GroupService::GroupPtr GroupService::processGroupData(const Value& groupData, bool dispatch)
{
    // Data without a usable "groupId" is refused before the store is touched. The second check
    // below catches an id that is empty once converted to text.
    if (!groupData.isObject() || !groupData.hasOwn("groupId") || groupData.get("groupId").isNullish())
        return nullptr;
    const std::string id = groupData.get("groupId").toString();
    if (id.empty())
        return nullptr;
    Store& store = Store::instance();
    auto group = store.getModel<BrimGroup>(id);
    // A new group enters the store before its fields are filled, so a lookup by id during the chat
    // and user processing below finds this same instance. The update at the end covers the filled
    // group.
    if (!group) {
        group = std::make_shared<BrimGroup>(id);
        store.updateModel(group, false, true);
    }
    // Each field is guarded by hasOwn, so partial data is fine: {"groupId":"g1","isPublic":true}
    // leaves topic, members and rights as they were.
    if (groupData.hasOwn("isPublic"))
        group->changeProperty("_isPublic", groupData.get("isPublic"));
    if (groupData.hasOwn("pictureUrl"))
        group->changeProperty("_pictureUrl", groupData.get("pictureUrl"));
    // changeProperty tells whether the value differed, so receiving the same topic again queues no
    // signal.
    if (groupData.hasOwn("topic") && group->changeProperty("_topic", groupData.get("topic")))
        queueTopicChanged(group);
    if (groupData.hasOwn("isArchived"))
        group->changeProperty("_isArchived", groupData.get("isArchived"));
    if (groupData.hasOwn("chat")) {
        Value chat = groupData.get("chat");
        if (chat.isObject()) {
            // The flags sit beside the chat in group data but are read as part of it, so they are
            // copied in before processChatData runs. This writes into the caller's groupData,
            // since chat refers to the object inside it. Without a "chat" object the flags are
            // ignored.
            if (groupData.hasOwn("flags"))
                chat.set("flags", groupData.get("flags"));
            group->changeProperty("_chat", Value(Brim::chatService().processChatData(chat, group, false)));
        } else {
            BrimLogger::warn("GroupService", "skipped \"chat\" of group " + id + ": not an object");
        }
    }
    if (groupData.hasOwn("pendingIdentifiers")) {
        Value pending = groupData.get("pendingIdentifiers");
        if (pending.isArray()) {
            // The new list replaces the old one whole: after ["a","b"], data with ["b"] leaves
            // only "b". Null entries are skipped and others are stored as text.
            auto list = ModelVectors::strings();
            for (const auto& identifier : pending.asArray()->items)
                if (!identifier.isNullish())
                    list->push(Value(identifier.toString()));
            group->changeIterableProperty("_pendingIdentifiers", Value(list), true);
        } else {
            BrimLogger::warn("GroupService", "skipped \"pendingIdentifiers\" of group " + id + ": not a list");
        }
    }
    if (groupData.hasOwn("options")) {
        Value options = groupData.get("options");
        if (options.isObject()) {
            // The field name is the option's name behind an underscore, "canEditTopic" giving
            // "_canEditTopic", so these names must match the fields of BrimGroup. A right that the
            // options omit keeps its value.
            for (const char* right : {"canAddMembers", "canSetNotifSetting", "canEditTopic"})
                if (options.hasOwn(right))
                    group->changeProperty(std::string("_") + right, options.get(right));
        } else {
            BrimLogger::warn("GroupService", "skipped \"options\" of group " + id + ": not an object");
        }
    }
    if (groupData.hasOwn("userIds")) {
        Value userIds = groupData.get("userIds");
        if (userIds.isArray()) {
            auto list = ModelVectors::of("com.corvane.brimsdk.models::BrimUser");
            // Each bare id is wrapped as {"userId": id} and given to the user service, which
            // supplies the user model. Ids that yield no user are left out of the list.
            for (const auto& userId : userIds.asArray()->items)
                if (auto user = Brim::userService().processUserData(Value::object({{"userId", userId}}), false))
                    list->push(Value(user));
            group->changeIterableProperty("_users", Value(list), true);
            // Needs the topic, invitations and members applied first, as memberCount() adds users
            // and pending identifiers. One user and no invitation gives 1 and the placeholder
            // topic; one user and one invitation gives 2 and none. Once set, the placeholder
            // counts as a topic, so the same data does not announce it again.
            if (group->memberCount() == 1 && !group->topic()) {
                group->changeProperty("_topic", Value(std::string("No Chat Members")));
                queueTopicChanged(group);
            }
        } else {
            BrimLogger::warn("GroupService", "skipped \"userIds\" of group " + id + ": not a list");
        }
    }
    if (groupData.hasOwn("nbSenders"))
        group->changeProperty("_nbSenders", groupData.get("nbSenders"));
    // The only step that passes on the caller's dispatch flag. It comes last so that a dispatching
    // update finds every field applied.
    store.updateModel(group, dispatch, true);
    return group;
}

void GroupService::deleteGroup(const std::string& id)
{
    if (auto group = Store::instance().getModel<BrimGroup>(id))
        group->remove();
}

// A reply without a "groups" object gives an empty list, not a failure.
brimble::FuturePtr<GroupService::GroupList> GroupService::getGroups()
{
    brimble::FuturePtr<Value> request = BrimSDKRequest::call("/group/list", Value::null(), "POST", 0);
    return request->map([](const Value& reply) {
        GroupList out;
        processUsers(reply);
        if (!reply.isReferenceType() || !reply.hasOwn("groups"))
            return out;
        if (!reply.get("groups").isObject()) {
            BrimLogger::warn("GroupService", "skipped \"groups\": not an object");
            return out;
        }
        Store::ModelList list;
        Store::processMultipleModelsWithData(
            reply, "groups",
            [](const Value& entry) -> BrimModelPtr { return GroupService::instance().processGroupData(entry, false); },
            &list);
        // Entries without a "groupId" come out of processGroupData as null and are dropped here,
        // so the list can be shorter than the reply.
        for (const auto& model : list)
            if (auto group = std::dynamic_pointer_cast<BrimGroup>(model))
                out.push_back(group);
        return out;
    });
}

GroupService::GroupList GroupService::getCachedGroups() const
{
    return ModelVectors::held<BrimGroup>();
}

GroupService::GroupPtr GroupService::getCachedGroupById(const std::string& id) const
{
    for (const auto& group : getCachedGroups())
        if (group->id() == id)
            return group;
    return nullptr;
}

GroupService::GroupList GroupService::getCachedGroupsWithUsers(const UserList& users) const
{
    GroupList out;
    for (const auto& group : getCachedGroups())
        if (holdsAll(group->users(), users))
            out.push_back(group);
    return out;
}

// Equal sizes plus holdsAll make the match exact but independent of order: {u2} does not match a
// group of u2 and u3. Invited people without an account are not in users() and do not affect the
// match.
GroupService::GroupPtr GroupService::getCachedGroupWithUsers(const UserList& users) const
{
    for (const auto& group : getCachedGroups()) {
        auto members = group->users();
        if (members.size() == users.size() && holdsAll(members, users))
            return group;
    }
    return nullptr;
}

brimble::FuturePtr<GroupService::GroupPtr> GroupService::createGroup(
    const UserList& users, const std::vector<std::string>& ids, const std::optional<std::string>& topic)
{
    if (users.empty() && ids.empty())
        return brimble::Future<GroupPtr>::failed();
    std::vector<std::string> userIds;
    // Null users and users without an account are logged and left out; the request still goes out
    // with the remaining ids and identifiers.
    for (const auto& user : users) {
        if (user && user->isBrimUserCreated())
            userIds.push_back(user->id());
        else
            BrimLogger::error("createGroup", "users must be .isBrimUser == true");
    }
    Value params = Value::object(
        {{"userIds", idList(userIds)}, {"identifiers", idList(ids)}, {"topic", topic ? Value(*topic) : Value::null()}});
    brimble::FuturePtr<Value> request = BrimSDKRequest::call("/group/create", params, "POST", 0);
    return request->map([](const Value& reply) -> GroupPtr {
        processUsers(reply);
        // Processed without dispatch, then the queue is released by hand, so topic listeners have
        // run before the caller receives the group.
        auto group = GroupService::instance().processGroupData(groupOf(reply), false);
        Brim::signalQueue().releaseSignalDispatchQueue();
        return group;
    });
}

brimble::FuturePtr<GroupService::GroupPtr> GroupService::inviteUsersAndIdsToGroup(
    const GroupPtr& group, const UserList& users, const std::vector<std::string>& ids)
{
    if (users.empty() && ids.empty())
        return brimble::Future<GroupPtr>::failed();
    // The null check must come before group->id(); a null group and an empty id both end as
    // INVALID_INPUT, with no request sent.
    auto path = group ? groupPath(group->id(), "add") : std::nullopt;
    if (!path)
        return brimble::Future<GroupPtr>::failed(invalidInput());
    std::vector<std::string> userIds;
    for (const auto& user : users)
        if (user)
            userIds.push_back(user->id());
    Value params = Value::object({{"userIds", idList(userIds)}, {"identifiers", idList(ids)}});
    brimble::FuturePtr<Value> request = BrimSDKRequest::call(*path, params, "POST", 0);
    return request->map(
        [](const Value& reply) -> GroupPtr { return GroupService::instance().processGroupData(groupOf(reply), true); });
}

brimble::FuturePtr<Value> GroupService::leaveGroup(const GroupPtr& group)
{
    auto path = group ? groupPath(group->id(), "leave") : std::nullopt;
    if (!path)
        return brimble::Future<Value>::failed(invalidInput());
    brimble::FuturePtr<Value> request = BrimSDKRequest::call(*path, Value::null(), "POST", 0);
    // The lambda holds the group alive until the reply comes. Removal waits for that reply, so the
    // group stays cached while the request is under way; the reply's content is not read.
    return request->map([group](const Value&) {
        group->remove();
        return Value();
    });
}

brimble::FuturePtr<GroupService::GroupPtr> GroupService::updateTopicForGroup(
    const GroupPtr& group, const std::string& topic)
{
    auto path = group ? groupPath(group->id(), "update") : std::nullopt;
    if (!path)
        return brimble::Future<GroupPtr>::failed(invalidInput());
    // The new topic is stored before the request is sent, so the player sees it at once. The path
    // check above comes first, so a refused call leaves the topic alone. The reply then goes
    // through processGroupData, and the topic it carries replaces this one.
    group->changeProperty("_topic", Value(topic));
    Store::instance().updateModel(group, true, true);
    brimble::FuturePtr<Value> request
        = BrimSDKRequest::call(*path, Value::object({{"topic", Value(topic)}}), "POST", 0);
    return request->map(
        [](const Value& reply) -> GroupPtr { return GroupService::instance().processGroupData(groupOf(reply), true); });
}

void GroupService::resetForTesting()
{
    ServiceSingleton<GroupService>::reset();
}

} // namespace brim
