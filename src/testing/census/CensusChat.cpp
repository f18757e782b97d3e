// The census of the chat screens.
#include "testing/census/Census.h"
#include "ui/popups/ScreenManager.h"

namespace brimble::testing {

CENSUS_AREA(chat)
{
}

} // namespace brimble::testing
