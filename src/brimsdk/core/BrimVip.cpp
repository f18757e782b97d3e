/*
 * Registers the VIP record for reflection, its state as internal fields with getters beside them.
 */
#include "brimsdk/core/BrimVip.h"

namespace brim {

RT_REFLECT(BrimVip, "com.corvane.brimsdk.models::BrimVip", BrimModel)
{
    RT_FIELD(_isActive).internal();
    RT_FIELD(_endDate).internal();
    c.accessor("isActive", &BrimVip::isActive);
    c.accessor("endDate", &BrimVip::endDate);
}

} // namespace brim
