#pragma once

#include "logic/pvp/PvpStateBase.h"

namespace brimble {

// The game is over; the machine stays here until the next game replaces it.
class PvpStateFinished : public PvpStateBase {
public:
    using PvpStateBase::PvpStateBase;
    void onEnter(const rt::Value& data) override;
};

} // namespace brimble
