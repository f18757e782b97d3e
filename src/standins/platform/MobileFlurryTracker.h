// Stand-in of the analytics tracker, kept to the operations the start-up calls.
#pragma once

#include "platform/ITracker.h"

#include <string>
#include <vector>

namespace brimble {

// The analytics SDK cannot be reached from this program: the tracker picks the edition's key as
// the SDK would be started with, and records its calls. The key is never logged or recorded.
class MobileFlurryTracker : public ITracker {
public:
    MobileFlurryTracker() = default;

    // Starts the SDK with the edition's key and starts a session.
    void init() override;
    void startSession();
    void stopSession();
    void logEvent(const std::string& type, const rt::Value& properties) override;
    void logError(const std::string& errorId, const std::string& message) override;
    void startTimedEvent(const std::string& type) override;
    void stopTimedEvent(const std::string& type) override;
    void setUserId(const std::string& userId) override;
    void setUserInfo(int age, const std::string& gender) override;

    // The key of this edition (free or premium) on this platform (iOS, Android, Amazon), from the
    // service keys in force.
    static const std::string& editionKey();

    bool sessionActive() const { return _sessionActive; }
    // "init", "startSession", "stopSession", "event:<type>", "error:<id>", "startTimed:<type>",
    // "stopTimed:<type>", "userId", "userInfo:<age>:<gender>", oldest first (the id is not kept).
    const std::vector<std::string>& calls() const { return _calls; }
    // Whether init started the SDK with that key.
    bool startedWithKeyForTesting(const std::string& key) const { return _started && _apiKey == key; }

private:
    std::string _apiKey;
    bool _started {false};
    bool _sessionActive {false};
    std::vector<std::string> _calls;
};

} // namespace brimble
