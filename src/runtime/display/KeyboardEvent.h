#pragma once

// Key events travel on the display list and on the application object, so they live with the loop.
#include "runtime/loop/KeyboardEvent.h"
