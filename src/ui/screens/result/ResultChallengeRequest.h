#pragma once

#include "ui/generic/Subscriptions.h"

#include <functional>
#include <memory>

namespace rt {
class DisplayObjectContainer;
class Timer;
class Value;
} // namespace rt

namespace brimble {

class PvPStatus;
class QuizPresenter;

// The round sent on to the opponent as a request through the social network, after a first turn:
// the loading screen stands while the network's dialog is open, five seconds at most. A request
// the player cancelled asks whether to send it after all; "no" remembers not to ask this opponent
// again. The request ends, sent or given up, once per sending.
//
// Held by a shared pointer that only its screen keeps: the network's answer and the question's
// buttons hold it weakly and do nothing once it is gone.
class ResultChallengeRequest final : public std::enable_shared_from_this<ResultChallengeRequest> {
public:
    static constexpr double ANSWER_WAIT_MS = 5000;

    // `host` shows the question; `over` runs as the request ends.
    static std::shared_ptr<ResultChallengeRequest> create(std::shared_ptr<QuizPresenter> presenter,
        std::shared_ptr<PvPStatus> pvpStatus, std::weak_ptr<rt::DisplayObjectContainer> host,
        std::function<void()> over);
    ~ResultChallengeRequest();
    ResultChallengeRequest(const ResultChallengeRequest&) = delete;
    ResultChallengeRequest& operator=(const ResultChallengeRequest&) = delete;

    void send();
    // The network's dialog is open: its answer, or the end of the wait, comes next.
    bool waiting() const;

private:
    ResultChallengeRequest(std::shared_ptr<QuizPresenter> presenter, std::shared_ptr<PvPStatus> pvpStatus,
        std::weak_ptr<rt::DisplayObjectContainer> host, std::function<void()> over);
    // The network's answer, or the timer's own once the wait is over.
    void answered(const rt::Value& params);
    void askToConfirmCancel();
    void confirmCancel();

    std::shared_ptr<QuizPresenter> _presenter;
    std::shared_ptr<PvPStatus> _pvpStatus;
    std::weak_ptr<rt::DisplayObjectContainer> _host;
    std::function<void()> _over;
    std::shared_ptr<rt::Timer> _wait;
    bool _answered {false};
    Subscriptions _heard;
};

} // namespace brimble
