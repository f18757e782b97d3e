#include "core/seams/ScreenRegistry.h"

#include "runtime/testing/ResetList.h"

#include <new>

namespace brimble {

ScreenRegistry::ScreenRegistry()
{
    endCollecting();
}

ScreenRegistry& ScreenRegistry::instance()
{
    static ScreenRegistry registry;
    static const rt::testing::ResetOnce resetRegistration {"brimble::ScreenRegistry", &ScreenRegistry::resetForTesting};
    return registry;
}

void ScreenRegistry::resetForTesting()
{
    // Built again where it stands: its slots hold the list of their forwards, and the registry the
    // list of its slots, so that it is neither copied nor moved.
    ScreenRegistry& registry = instance();
    registry.~ScreenRegistry();
    new (&registry) ScreenRegistry();
}

} // namespace brimble
