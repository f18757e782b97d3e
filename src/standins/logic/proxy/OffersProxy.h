#pragma once

// Stand-in of a data proxy, kept to the operations the start-up calls.

#include "logic/proxy/AbstractProxy.h"

namespace brimble {

class OffersProxy : public AbstractProxy {
public:
    OffersProxy() = default;
};

} // namespace brimble
