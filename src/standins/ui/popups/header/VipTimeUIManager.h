#pragma once

// Stand-in of a header counter, kept to the operations the start-up calls.

#include "ui/popups/header/HeaderCounterManager.h"

namespace brimble {

class VipTimeUIManager : public HeaderCounterManager<VipTimeUIManager> { };

} // namespace brimble
