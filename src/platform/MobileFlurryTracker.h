#pragma once

#include "core/seams/ITracker.h"
#include "platform/native/common/TestSeams.h"

#include <string>
#include <vector>

namespace brimble {

// The analytics tracker: opens and closes the analytics session with the edition's key, and hands
// events, timed events and errors to the analytics extension, counting them per session. From the
// 999th counted call of a session on, each event is preceded by "Too many events in one session".
class MobileFlurryTracker : public ITracker {
public:
    static constexpr const char* TOO_MANY_EVENTS = "Too many events in one session";

    MobileFlurryTracker() = default;

    // Sets up the extension with the keys and opens the session.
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

    bool sessionActive() const { return _sessionStarted; }
    int logEventCount() const { return _logEventCount; }
    // Where a test's recorder of the trackers' calls goes: "init", "startSession", "stopSession",
    // "event:<type>", "error:<id>", "startTimed:<type>", "stopTimed:<type>", "userId",
    // "userInfo:<age>:<gender>" (the id is not kept). Class-wide, so that a test sees the calls of
    // the tracker the game makes as it starts.
    static native::RecorderSeam<std::string>& recorderSeam();
    // Whether init set the extension up with that key for this platform.
    bool startedWithKeyForTesting(const std::string& key) const { return _initialized && _apiKey == key; }

private:
    void openSession();

    std::string _apiKey;
    bool _initialized {false};
    bool _sessionStarted {false};
    int _logEventCount {0};
};

} // namespace brimble
