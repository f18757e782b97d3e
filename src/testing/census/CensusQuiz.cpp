// The census of the quiz screens.
#include "testing/census/Census.h"
#include "ui/popups/ScreenManager.h"

namespace brimble::testing {

CENSUS_AREA(quiz)
{
}

} // namespace brimble::testing
