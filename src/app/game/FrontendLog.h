#pragma once

// The logger's lines sent on as tracking events for the first two hours of a run: on the staging
// platform always, elsewhere only with its A/B test.

#include <memory>

namespace brimble {

class GameControllers;

class FrontendLog : public std::enable_shared_from_this<FrontendLog> {
public:
    // The A/B tests are read through the game's controllers, which outlive the log.
    explicit FrontendLog(const GameControllers& controllers);
    // Takes the logger's callback away while it is still the log's.
    ~FrontendLog();
    FrontendLog(const FrontendLog&) = delete;
    FrontendLog& operator=(const FrontendLog&) = delete;

    void install();

private:
    const GameControllers& _controllers;
    bool _installed {false};
};

} // namespace brimble
