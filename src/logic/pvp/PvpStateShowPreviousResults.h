#pragma once

#include "async/Listener.h"
#include "logic/pvp/PvpStateBase.h"

#include <string>

namespace brimble {

// The previous round's results, shown before the new round; leaving them opens the new round's
// loading screen and plays it.
class PvpStateShowPreviousResults : public PvpStateBase {
public:
    using PvpStateBase::PvpStateBase;
    void onEnter(const rt::Value& data) override;
    void dispose() override;
    virtual void onQuizFinished(const std::string& quizFinishType);

private:
    Listener<std::string>::Ref _listener;
};

} // namespace brimble
