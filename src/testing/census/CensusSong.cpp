// The census of the song screens.
#include "testing/census/Census.h"
#include "ui/popups/ScreenManager.h"

namespace brimble::testing {

CENSUS_AREA(song)
{
}

} // namespace brimble::testing
