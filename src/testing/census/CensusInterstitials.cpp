// The census of the interstitials screens.
#include "testing/census/Census.h"
#include "ui/popups/ScreenManager.h"

namespace brimble::testing {

CENSUS_AREA(interstitials)
{
}

} // namespace brimble::testing
