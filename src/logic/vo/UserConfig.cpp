/*
 * Keeps two rotating message lists, each with a counter marking where its next window begins.
 * Reading a window leaves the counter alone; the update methods move it on by a full window, so
 * without an update the same messages come back. Ingesting replaces only the lists the data names,
 * then brings the counters back into range.
 */
#include "logic/vo/UserConfig.h"

#include "logic/vo/PresetMessage.h"

#include <algorithm>

namespace brimble {

namespace {

UserConfig::Messages readMessages(const rt::Value& list)
{
    UserConfig::Messages messages;
    if (list.isArray()) {
        for (const auto& item : list.asArray()->items)
            messages.push_back(std::make_shared<PresetMessage>(item));
    }
    return messages;
}

UserConfig::Messages window(const UserConfig::Messages& list, std::int32_t counter, std::int32_t most)
{
    UserConfig::Messages shown;
    auto size = static_cast<std::int32_t>(list.size());
    // An empty list makes n 0, so the loop never takes a modulo by zero; a short list shows each
    // message once.
    std::int32_t n = std::min(most, size);
    // Five messages with the counter at 3 give indexes 3, 4 and 0. Adding size before the second
    // modulo keeps a negative remainder from becoming an index.
    for (std::int32_t i = 0; i < n; ++i)
        shown.push_back(list[static_cast<std::size_t>(((counter + i) % size + size) % size)]);
    return shown;
}

std::int32_t advance(std::int32_t counter, std::size_t size, std::int32_t step)
{
    if (size == 0)
        return 0;
    // With five messages, a counter of 3 moves to 6 % 5 = 1, just after the last one shown.
    return (counter + step) % static_cast<std::int32_t>(size);
}

} // namespace

void UserConfig::ingest(const rt::Value& data)
{
    if (!data.toBoolean() || !data.isObject())
        return;
    if (data.hasOwn("nudgeMessages"))
        nudgeMessages = readMessages(data.get("nudgeMessages"));
    if (data.hasOwn("starterMessages"))
        starterMessages = readMessages(data.get("starterMessages"));
    if (data.hasOwn("newPlaylistIds"))
        newPlaylistsIds = data.get("newPlaylistIds");
    // Must follow the list changes: a counter past the end of a shorter list restarts, one still
    // inside keeps its place.
    if (nudgeCounter >= static_cast<std::int32_t>(nudgeMessages.size()))
        nudgeCounter = 0;
    if (starterCounter >= static_cast<std::int32_t>(starterMessages.size()))
        starterCounter = 0;
}

UserConfig::Messages UserConfig::getNudgeMessages() const
{
    return window(nudgeMessages, nudgeCounter, MAX_NUDGE_MESSAGES_DISPLAYED);
}

UserConfig::Messages UserConfig::getStarterMessages() const
{
    return window(starterMessages, starterCounter, MAX_STARTER_MESSAGES_DISPLAYED);
}

void UserConfig::updateNudgeCounter()
{
    nudgeCounter = advance(nudgeCounter, nudgeMessages.size(), MAX_NUDGE_MESSAGES_DISPLAYED);
}

void UserConfig::updateStarterCounter()
{
    starterCounter = advance(starterCounter, starterMessages.size(), MAX_STARTER_MESSAGES_DISPLAYED);
}

} // namespace brimble
