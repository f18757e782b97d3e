// The census of the home screens.
#include "testing/census/Census.h"
#include "ui/popups/ScreenManager.h"

namespace brimble::testing {

CENSUS_AREA(home)
{
}

} // namespace brimble::testing
