#include "Service.h"
#include "Services.h"

namespace devserver {

// The "platform" service: the platform server of the maker: accounts, tracking, shop, social data.
// Its paths are registered here as the client comes to call them.
void installPlatform(Service&)
{
}

} // namespace devserver
