#pragma once

// Stand-in of a data proxy, kept to the operations the start-up calls.

#include "logic/proxy/AbstractProxy.h"

namespace brimble {

class ProfileProxy : public AbstractProxy {
public:
    ProfileProxy() = default;
};

} // namespace brimble
