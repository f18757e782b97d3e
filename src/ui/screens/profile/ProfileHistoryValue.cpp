/*
 * Wraps a profile's details or a pairing in a script object that a dynamic value can carry, and
 * takes the same shared object out again. Each holder made here fills one of its two fields, so
 * asking it for the other kind gives null.
 */
#include "ui/screens/profile/ProfileHistoryValue.h"

namespace brimble {

RT_REFLECT(ProfileHistoryValue, "ui.screens.profile::ProfileHistoryValue", rt::ScriptObject)
{
}

rt::Value ProfileHistoryValue::of(const std::shared_ptr<ProfileDetails>& details)
{
    // No object gives a plain null value, not an empty holder.
    if (!details)
        return rt::Value::null();
    auto held = std::make_shared<ProfileHistoryValue>();
    held->_details = details;
    return rt::Value(held);
}

rt::Value ProfileHistoryValue::of(const std::shared_ptr<PvPStatus>& pvpStatus)
{
    if (!pvpStatus)
        return rt::Value::null();
    auto held = std::make_shared<ProfileHistoryValue>();
    held->_pvpStatus = pvpStatus;
    return rt::Value(held);
}

std::shared_ptr<ProfileDetails> ProfileHistoryValue::detailsIn(const rt::Value& value)
{
    auto held = value.as<ProfileHistoryValue>();
    return held ? held->_details : nullptr;
}

std::shared_ptr<PvPStatus> ProfileHistoryValue::pvpStatusIn(const rt::Value& value)
{
    auto held = value.as<ProfileHistoryValue>();
    return held ? held->_pvpStatus : nullptr;
}

} // namespace brimble
