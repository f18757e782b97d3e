/*
 * Registers the tracking event for reflection, with no fields beyond BrimModel's.
 */
#include "brimsdk/core/BrimTrackingEvent.h"

namespace brim {

RT_REFLECT(BrimTrackingEvent, "com.corvane.brimsdk.models::BrimTrackingEvent", BrimModel)
{
}

} // namespace brim
