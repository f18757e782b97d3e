#include "Service.h"
#include "Services.h"

namespace devserver {

// The "realtime" service: the publish/subscribe service: long-poll subscribe and time.
// Its paths are registered here as the client comes to call them.
void installRealtime(Service&)
{
}

} // namespace devserver
