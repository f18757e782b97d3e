/*
 * Answers whether a screen's condition holds for a given history and its own params, and tells
 * advertisements from other screens by their id alone.
 */
#include "logic/interstitials/Interstitial.h"

namespace brimble {

Interstitial::Interstitial(std::string id, Condition condition, std::string displayClass)
    : conditionFunction(std::move(condition))
    , displayClass(std::move(displayClass))
    , _id(std::move(id))
{
}

bool Interstitial::isConditionTrue(const rt::Value& history) const
{
    return !conditionFunction || conditionFunction(history, params);
}

bool Interstitial::isPaidAd() const
{
    return _id == AD_ID || _id == CANVAS_VIDEO_AD_ID;
}

// The id and the condition function are not reflected; they come from the constructor.
RT_REFLECT(Interstitial, "com.corvane.brimble.logic::Interstitial", rt::ScriptObject)
{
    RT_FIELD(displayClass);
    RT_FIELD(lastDisplay);
    RT_FIELD(period);
    RT_FIELD(priority);
    RT_FIELD(params);
}

} // namespace brimble
