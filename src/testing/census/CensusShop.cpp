// The census of the shop screens.
#include "testing/census/Census.h"
#include "ui/popups/ScreenManager.h"

namespace brimble::testing {

CENSUS_AREA(shop)
{
}

} // namespace brimble::testing
