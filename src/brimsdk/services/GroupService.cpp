#include "brimsdk/services/GroupService.h"

#include "brimsdk/services/ServiceSingleton.h"

namespace brim {

GroupService& GroupService::instance()
{
    return ServiceSingleton<GroupService>::instance();
}

GroupService::GroupService()
{
    ServiceSingleton<GroupService>::claim("GroupService should only be accessed via Brim.groupService");
}

void GroupService::resetForTesting()
{
    ServiceSingleton<GroupService>::reset();
}

} // namespace brim
