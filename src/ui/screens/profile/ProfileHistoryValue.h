#pragma once

#include "runtime/reflect/Reflection.h"

#include <memory>

namespace brimble {

class ProfileDetails;
class PvPStatus;

// Carries the profile objects a history record keeps (the details, the pairing) inside a dynamic
// value, so that a screen rebuilt from the record gets the very same objects back.
class ProfileHistoryValue : public rt::ScriptObject {
    RT_CLASS(ProfileHistoryValue)
public:
    static rt::Value of(const std::shared_ptr<ProfileDetails>& details);
    static rt::Value of(const std::shared_ptr<PvPStatus>& pvpStatus);
    // Null when the value holds no such object.
    static std::shared_ptr<ProfileDetails> detailsIn(const rt::Value& value);
    static std::shared_ptr<PvPStatus> pvpStatusIn(const rt::Value& value);

private:
    std::shared_ptr<ProfileDetails> _details;
    std::shared_ptr<PvPStatus> _pvpStatus;
};

} // namespace brimble
