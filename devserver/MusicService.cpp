#include "Service.h"
#include "Services.h"

namespace devserver {

// The "music" service: the music services: videos, concerts, streaming links.
// Its paths are registered here as the client comes to call them.
void installMusic(Service&)
{
}

} // namespace devserver
