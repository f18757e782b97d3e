#pragma once

#include "logic/pvp/PvpStateBase.h"

namespace brimble {

// Decides where a new game begins: a received challenge, the playlist choice or the quiz.
class PvpStateInit : public PvpStateBase {
public:
    using PvpStateBase::PvpStateBase;
    void onEnter(const rt::Value& data) override;
};

} // namespace brimble
