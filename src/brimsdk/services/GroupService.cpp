/*
 * Turns group objects into BrimGroup models of the shared store, creating a model the first time
 * an id is seen and updating it afterwards. Only a title present in the data is written, so an
 * object with just an id leaves an existing title alone.
 */
#include "brimsdk/services/GroupService.h"

#include "brimsdk/core/Store.h"
#include "brimsdk/services/ServiceSingleton.h"
#include "brimsdk/services/connection/group/BrimGroup.h"

namespace brim {

GroupService& GroupService::instance()
{
    return ServiceSingleton<GroupService>::instance();
}

GroupService::GroupService()
{
    ServiceSingleton<GroupService>::claim("GroupService should only be accessed via Brim.groupService");
}

std::shared_ptr<BrimGroup> GroupService::processGroupData(const rt::Value& groupData, bool dispatch)
{
    if (!groupData.isObject())
        return nullptr;
    rt::Value id = groupData.hasOwn("groupId") ? groupData.get("groupId") : groupData.get("id");
    // An empty text is refused as well as a missing id, so no group is ever created under "". A
    // number is taken as its text: 7 becomes "7".
    if (id.isNullish() || id.toString().empty())
        return nullptr;
    Store& store = Store::instance();
    auto group = store.getModel<BrimGroup>(id.toString());
    if (!group) {
        group = std::make_shared<BrimGroup>(id.toString());
        store.updateModel(group, false, true);
    }
    // The group's title: its topic ("name" in older data).
    if (groupData.hasOwn("topic"))
        group->changeProperty("_topic", groupData.get("topic"));
    else if (groupData.hasOwn("name"))
        group->changeProperty("_topic", groupData.get("name"));
    store.updateModel(group, dispatch, true);
    return group;
}

void GroupService::deleteGroup(const std::string& id)
{
    Store::instance().removeModelById(BrimGroup::staticClassInfo(), id);
}

void GroupService::resetForTesting()
{
    ServiceSingleton<GroupService>::reset();
}

} // namespace brim
