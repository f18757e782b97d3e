#pragma once

// Stand-in of a data proxy, kept to the operations the start-up calls.

#include "logic/proxy/AbstractProxy.h"

namespace brimble {

class MatchProxy : public AbstractProxy {
public:
    MatchProxy() = default;
};

} // namespace brimble
