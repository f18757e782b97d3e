/*
 * Answers requests for device identifiers from values and timings that tests can set. Each public
 * getter goes through request(), which counts it and then answers at once, posts the answer to the
 * loop or holds it until released. One shared instance keeps all of this state.
 */
#include "platform/native/AirDeviceId.h"

#include "runtime/loop/Loop.h"

namespace brimble {

AirDeviceId& AirDeviceId::getInstance()
{
    static AirDeviceId instance;
    return instance;
}

void AirDeviceId::resetForTesting()
{
    AirDeviceId& self = getInstance();
    // Assigning a fresh object would put the generation back to 0, so the next value is saved
    // first and restored after. Tasks posted earlier then no longer match and drop their answers.
    std::uint64_t generation = self._generation + 1;
    self = AirDeviceId();
    self._generation = generation;
}

void AirDeviceId::getID(const std::string& salt, Callback callback)
{
    _lastSalt = salt;
    request(Identifier::ID, std::move(callback));
}

void AirDeviceId::getIDFV(Callback callback)
{
    request(Identifier::IDFV, std::move(callback));
}

void AirDeviceId::getIDFA(Callback callback)
{
    request(Identifier::IDFA, std::move(callback));
}

void AirDeviceId::setTimingForTesting(Identifier which, Timing timing)
{
    setting(which).timing = timing;
}

void AirDeviceId::setValueForTesting(Identifier which, std::optional<std::string> raw)
{
    setting(which).raw = std::move(raw);
}

int AirDeviceId::requestCountForTesting(Identifier which) const
{
    return _settings[static_cast<std::size_t>(which)].requests;
}

std::optional<std::string> AirDeviceId::answerFor(Identifier which) const
{
    const std::optional<std::string>& raw = _settings[static_cast<std::size_t>(which)].raw;
    // The vendor and advertising ids of a device that withholds them are all zeros: no id at all.
    if (which != Identifier::ID && raw && *raw == ZERO_ID)
        return std::nullopt;
    return raw;
}

void AirDeviceId::request(Identifier which, Callback callback)
{
    Setting& s = setting(which);
    ++s.requests;
    // A request without a callback is still counted, but nothing is posted or held.
    if (!callback)
        return;
    switch (s.timing) {
    case Timing::AtOnce:
        callback(answerFor(which));
        return;
    case Timing::Later: {
        std::uint64_t generation = _generation;
        rt::postTask([this, generation, which, callback = std::move(callback)] {
            // A reset in between means the request belongs to an earlier test.
            if (generation == _generation)
                callback(answerFor(which));
        });
        return;
    }
    case Timing::Never:
        _held.push_back({which, std::move(callback)});
        return;
    }
}

int AirDeviceId::releaseHeldForTesting()
{
    // The list is moved out first, so a callback that makes another held request adds to a new
    // list, not the one being walked.
    std::vector<Held> held = std::move(_held);
    _held.clear();
    for (Held& h : held)
        h.callback(answerFor(h.which));
    return static_cast<int>(held.size());
}

} // namespace brimble
