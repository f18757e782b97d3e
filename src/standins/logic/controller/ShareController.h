#pragma once

// Stand-in of a controller, kept to the operations the start-up calls.

#include "app/controller/AbstractController.h"

namespace brimble {

class ShareController : public AbstractController {
public:
    ShareController() = default;
};

} // namespace brimble
