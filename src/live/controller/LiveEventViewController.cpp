/*
 * Turns event times and reward amounts into display text, reading the clock anew on each call and
 * storing nothing between calls. A time description goes from the event's state to its start or
 * end time, then to the largest unit that fits, and last gets its "in" or "ago". Times come in as
 * seconds and are compared with rt::now() in milliseconds. The redraw interval switches at one
 * hour and ten minutes, where the text changes its precision too.
 */
#include "live/controller/LiveEventViewController.h"

#include "live/logic/model/LevelRewardData.h"
#include "live/logic/model/LiveEvent.h"
#include "live/logic/model/LiveEventRewardResult.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Loop.h"
#include "runtime/values/Number.h"
#include "ui/UIUtils.h"

#include <algorithm>
#include <cmath>

namespace brimble {

namespace {

std::string num(double n)
{
    return rt::numberToString(n);
}

// Every n below 2 takes the singular, so 1 gives "1 coin" and 2 gives "2 coins". The callers leave
// out zero amounts before they get here.
std::string counted(double n, const char* one, const char* many)
{
    return num(n) + (n < 2 ? one : many);
}

// Expects a whole number, since it pads by text length: 5 becomes "05" and 59 stays as it is.
std::string twoDigits(double n)
{
    std::string text = num(n);
    return text.size() == 1 ? "0" + text : text;
}

} // namespace

// The comparison is strict, so a time equal to now is not past yet and reads "in 0 seconds".
bool LiveEventViewController::isPast(double time)
{
    return rt::now() - time * 1000 > 0;
}

std::string LiveEventViewController::getRelativeTimeString(double time)
{
    const double d = std::fabs(rt::now() - time * 1000);
    std::string text;
    auto count = [&](double unit) { return std::floor(d / unit); };
    // The first unit with a count of at least one wins. A year is 365 days and a month 30, so 364
    // days read "12 months". Variables declared in these conditions stay in scope further down the
    // chain, which lets the later branches reuse minutes. Below ten minutes the seconds are shown
    // too: 65 s gives one minute with 5 s left, "1:05".
    if (double years = count(31536000000.0); years >= 1)
        text = num(years) + (years == 1 ? " year" : " years");
    else if (double months = count(2592000000.0); months > 0)
        text = num(months) + (months == 1 ? " month" : " months");
    else if (double days = count(86400000.0); days > 0)
        text = num(days) + (days == 1 ? " day" : " days");
    else if (double hours = count(3600000.0); hours > 0)
        text = num(hours) + (hours == 1 ? " hour" : " hours");
    else if (double minutes = count(60000.0); minutes > 0 && minutes < 10)
        text = num(minutes) + ":" + twoDigits(std::floor((d - minutes * 60000) / 1000));
    else if (minutes >= 10)
        text = num(minutes) + " minutes";
    else {
        double seconds = count(1000.0);
        text = num(seconds) + (seconds == 1 ? " second" : " seconds");
    }
    return isPast(time) ? text + " ago" : "in " + text;
}

std::string LiveEventViewController::getStartTimeString(const LiveEvent& event)
{
    return (isPast(event.startTime()) ? "Started " : "Starts ") + getRelativeTimeString(event.startTime());
}

std::string LiveEventViewController::getEndTimeString(const LiveEvent& event)
{
    return (isPast(event.endTime()) ? "Ended " : "Ends ") + getRelativeTimeString(event.endTime());
}

std::string LiveEventViewController::getTimeDescription(const LiveEvent& event)
{
    // Every state but the future one describes the end, so a running event reads "Ends in" and a
    // finished one "Ended".
    return event.getState() == LiveEvent::STATE_FUTURE ? getStartTimeString(event) : getEndTimeString(event);
}

double LiveEventViewController::getDisplayUpdateInterval(const LiveEvent& event)
{
    const double now = rt::now() * 0.001;
    const double f
        = event.getState() == LiveEvent::STATE_FUTURE ? event.startTime() - now : std::fabs(event.endTime() - now);
    // The text of a coming time shows nothing finer than hours here, so the wait is what exceeds
    // the last full hour: 9000 s leaves 1800 s, returned as 1800000.
    if (f > 3600)
        return std::fmod(f, 3600) * 1000;
    // Only whole minutes are shown in this range: 630 s leaves 30 s, returned as 30000.
    if (f > 600)
        return std::fmod(f, 60) * 1000;
    // Exactly 600 s lands here as well, because a second later "10 minutes" turns into "9:59".
    return 1000;
}

std::string LiveEventViewController::getLevelRewardText(std::int32_t level, const LevelRewardData* reward)
{
    if (!reward)
        return "";
    // Names one kind only, the first that is not zero: 1 coin with 2 tickets gives "1 coin".
    std::string what;
    if (reward->coins != 0)
        what = counted(reward->coins, " coin", " coins");
    else if (reward->powerUps != 0)
        what = counted(reward->powerUps, " powerup", " powerups");
    else if (reward->vipDays != 0)
        what = counted(reward->vipDays, " day VIP", " days VIP");
    else if (reward->tickets != 0)
        what = counted(reward->tickets, " ticket", " tickets");
    else
        return "";
    return "Level " + num(level) + " Reward: " + what;
}

std::string LiveEventViewController::getLeaderboardLevelText(const LiveEventRewardResult& result)
{
    std::string text;
    auto line = [&](const std::string& part) { text += (text.empty() ? "" : "\n") + part; };
    if (result.coins != 0)
        line(counted(result.coins, " coin", " coins"));
    if (result.powerups > 0)
        line(counted(result.powerups, " powerup", " powerups"));
    if (result.vipDays > 0)
        line(counted(result.vipDays, " day VIP", " days VIP"));
    if (result.tickets > 0)
        line(counted(result.tickets, " ticket", " tickets"));
    if (result.xpBonus > 0)
        line(num(result.xpBonus) + " bonus XP");
    return text;
}

std::string LiveEventViewController::getShortRewardPopupText(const LiveEventRewardResult* result, bool useHTML)
{
    if (!result)
        return "";
    const std::string separator = useHTML ? "<br>" : "\n";
    std::string text;
    const std::pair<const char*, std::int32_t> parts[] = {{"Coins: ", result->coins}, {"Powerups: ", result->powerups},
        {"VIP days: ", result->vipDays}, {"XP Bonus: ", result->xpBonus}, {"Tickets: ", result->tickets}};
    // The separator goes before each part, the first included, so the result can be appended
    // straight to the rank line in getRewardPopupText.
    for (const auto& [label, amount] : parts) {
        if (amount > 0)
            text += separator + label + num(amount);
    }
    return text;
}

std::string LiveEventViewController::getRewardPopupText(const LiveEventRewardResult* result)
{
    if (!result || !result->event)
        return getShortRewardPopupText(result);
    return "Event: " + result->event->name() + "\n" + "Your rank: #" + num(result->event->myRank())
        + getShortRewardPopupText(result);
}

void LiveEventViewController::setNumPowerups(rt::DisplayObjectContainer* badge, std::int32_t count)
{
    if (!badge)
        return;
    // The cast gives null when the child is missing or is no text field; the background is then
    // sized for a text width of 0.
    auto field = std::dynamic_pointer_cast<rt::TextField>(badge->getChildByName("textfield"));
    auto background = badge->getChildByName("background");
    double textWidth = 0;
    if (field) {
        field->setText(UIUtils::getFormattedNumber(count));
        field->setAutoSize("center");
        textWidth = field->textWidth();
    }
    if (background) {
        const double ratio = std::isnan(UIUtils::scaleRatio) ? 1 : UIUtils::scaleRatio;
        // The width never falls below 52. At ratio 1, a text 40 wide gives 70, while one 10 wide
        // gives 40 and is raised to 52.
        background->setWidth(std::max(52.0, textWidth + 30 * ratio));
    }
}

} // namespace brimble
