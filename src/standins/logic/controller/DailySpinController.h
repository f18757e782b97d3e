#pragma once

// Stand-in of a controller, kept to the operations the start-up calls.

#include "app/controller/AbstractController.h"

namespace brimble {

class DailySpinController : public AbstractController {
public:
    DailySpinController() = default;
};

} // namespace brimble
