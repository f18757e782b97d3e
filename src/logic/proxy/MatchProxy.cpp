/*
 * Stores two suggestion lists and announces changes through the base class, which reads the value
 * back with getAttr. The latest proxy constructed is the one instance() returns.
 */
#include "logic/proxy/MatchProxy.h"

namespace brimble {

MatchProxy::MatchProxy()
{
    s_instance = this;
}

MatchProxy::~MatchProxy()
{
    if (s_instance == this)
        s_instance = nullptr;
}

void MatchProxy::setNewChallengesDetails(rt::Value value)
{
    _newChallengesDetails = std::move(value);
    triggerUpdate(onUpdateNewChallengesDetails);
}

const rt::Value& MatchProxy::getBestMatchesDetails()
{
    if (_bestMatchesDetails.isNullish())
        _bestMatchesDetails = rt::Value::newArray();
    return _bestMatchesDetails;
}

void MatchProxy::setBestMatchesDetails(rt::Value value)
{
    // Null and undefined count as the same here, so going from one to the other is silent.
    // Otherwise identity decides: another array with equal contents is announced.
    if (value.isNullish() ? _bestMatchesDetails.isNullish() : value.identity() == _bestMatchesDetails.identity())
        return;
    _bestMatchesDetails = std::move(value);
    triggerUpdate(onUpdateBestMatchesDetails);
}

std::any MatchProxy::getAttr(std::string_view key) const
{
    if (key == onUpdateNewChallengesDetails)
        return _newChallengesDetails;
    if (key == onUpdateBestMatchesDetails)
        return _bestMatchesDetails;
    return {};
}

void MatchProxy::purge()
{
    ++_purges;
    // Runs first, so the setters below find no listeners left.
    AbstractProxy::purge();
    setNewChallengesDetails(rt::Value::newArray());
    setBestMatchesDetails(rt::Value::null());
}

} // namespace brimble
