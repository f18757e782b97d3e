// The census of the popups screens.
#include "testing/census/Census.h"
#include "ui/popups/ScreenManager.h"

namespace brimble::testing {

CENSUS_AREA(popups)
{
}

} // namespace brimble::testing
