/*
 * Registers the group model's fields and accessors for reflection and turns its two reflected
 * arrays into plain vectors for callers. GroupService names these fields as strings, for example
 * "_topic", so renaming a field means changing both places.
 */
#include "brimsdk/services/connection/group/BrimGroup.h"

#include "brimsdk/core/BrimUser.h"
#include "brimsdk/core/ModelVectors.h"

namespace brim {

RT_REFLECT(BrimGroup, "com.corvane.brimsdk.models::BrimGroup", BrimConnection)
{
    RT_FIELD(_topic).internal();
    RT_FIELD(_users).internal().type(rt::vectorTypeName("com.corvane.brimsdk.models::BrimUser"));
    RT_FIELD(_pendingIdentifiers).internal().type(rt::vectorTypeName("String"));
    RT_FIELD(_canAddMembers).internal();
    RT_FIELD(_canSetNotifSetting).internal();
    RT_FIELD(_canEditTopic).internal();
    RT_FIELD(_isPublic).internal();
    RT_FIELD(_pictureUrl).internal();
    RT_FIELD(_nbSenders).internal();
    c.accessor("topic", &BrimGroup::topic);
    c.accessor("isPublic", &BrimGroup::isPublic);
    c.accessor("pictureUrl", &BrimGroup::pictureUrl);
    c.accessor("nbSenders", &BrimGroup::nbSenders);
    c.accessor("canAddMembers", &BrimGroup::canAddMembers);
    c.accessor("canSetNotifSetting", &BrimGroup::canSetNotifSetting);
    c.accessor("canEditTopic", &BrimGroup::canEditTopic);
}

// Both arrays exist from construction on, because users() and pendingIdentifiers() dereference
// them without a null check.
BrimGroup::BrimGroup(std::string identity)
    : BrimConnection(std::move(identity))
    , _users(ModelVectors::of("com.corvane.brimsdk.models::BrimUser"))
    , _pendingIdentifiers(ModelVectors::strings())
{
}

// Entries that are not a BrimUser are dropped, so the result can be shorter than the stored array.
// memberCount() counts this result, not the raw array.
std::vector<std::shared_ptr<BrimUser>> BrimGroup::users() const
{
    std::vector<std::shared_ptr<BrimUser>> out;
    for (const auto& item : _users->items) {
        if (auto user = item.as<BrimUser>())
            out.push_back(user);
    }
    return out;
}

std::vector<std::string> BrimGroup::pendingIdentifiers() const
{
    std::vector<std::string> out;
    for (const auto& item : _pendingIdentifiers->items)
        out.push_back(item.toString());
    return out;
}

} // namespace brim
