/*
 * Registers the install mark and the fetch time by name, the time also as a read accessor.
 */
#include "brimsdk/core/BrimFacebookProfile.h"

namespace brim {

RT_REFLECT(BrimFacebookProfile, "com.corvane.brimsdk.models::BrimFacebookProfile", BrimProfile)
{
    RT_FIELD(_installed).internal();
    RT_FIELD(_updateTime).internal();
    c.accessor("updateTime", &BrimFacebookProfile::updateTime);
}

} // namespace brim
