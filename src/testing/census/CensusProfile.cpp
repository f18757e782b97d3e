// The census of the profile screens.
#include "testing/census/Census.h"
#include "ui/popups/ScreenManager.h"

namespace brimble::testing {

CENSUS_AREA(profile)
{
}

} // namespace brimble::testing
