#pragma once

#include "async/Listener.h"
#include "logic/pvp/PvpStateBase.h"

#include <memory>
#include <string>

namespace brimble {

class IPlayQuizScreen;
class PvPStatus;

// Fetches the round's quiz ("quiz/get/") once the previous game's answers are posted, builds the
// quiz machines and opens the quiz loading screen.
class PvpStatePrepareQuiz : public PvpStateBase {
public:
    using PvpStateBase::PvpStateBase;
    void onEnter(const rt::Value& data) override;
    void dispose() override;
    virtual void onQuizResultsFinished();
    virtual void showLoadingScreen();
    virtual void trackCreatePvpStatusEvent(const rt::Value& requestData, const std::shared_ptr<PvPStatus>& pvpStatus);
    virtual void onQuizReceivedSuccess(const rt::Value& reply);
    virtual void processQuizDataFromServer(const rt::Value& reply);
    virtual void onQuizReceivedError(const std::string& errorCode);
    virtual void handleServerError(const std::string& errorTitle, const std::string& errorMessage);
    // The creation kind of a challenge from its opponent data ("" when none applies).
    static std::string createKind(const rt::Value& requestData);

private:
    std::shared_ptr<IPlayQuizScreen> _quizScreen;
    Listener<>::Ref _resultsSentListener;
};

} // namespace brimble
