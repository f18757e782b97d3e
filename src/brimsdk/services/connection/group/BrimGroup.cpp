#include "brimsdk/services/connection/group/BrimGroup.h"

namespace brim {

RT_REFLECT(BrimGroup, "com.corvane.brimsdk.models::BrimGroup", BrimModel)
{
    RT_FIELD(_name).internal();
    c.accessor("name", &BrimGroup::name);
}

} // namespace brim
