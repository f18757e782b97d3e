// The census of the live screens.
#include "testing/census/Census.h"
#include "ui/popups/ScreenManager.h"

namespace brimble::testing {

CENSUS_AREA(live)
{
}

} // namespace brimble::testing
