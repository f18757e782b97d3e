// The census of the auth screens.
#include "testing/census/Census.h"
#include "ui/popups/ScreenManager.h"

namespace brimble::testing {

CENSUS_AREA(auth)
{
}

} // namespace brimble::testing
