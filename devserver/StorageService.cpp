#include "Service.h"
#include "Services.h"

namespace devserver {

// The "storage" service: cloud storage: song samples, cover art, pictures.
// Its paths are registered here as the client comes to call them.
void installStorage(Service&)
{
}

} // namespace devserver
