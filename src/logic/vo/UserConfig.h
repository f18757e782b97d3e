#pragma once

#include "runtime/values/Value.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace brimble {

class PresetMessage;

// The player's configuration from the game server: the preset nudges and conversation starters
// offered three at a time, and the ids of new playlists.
class UserConfig {
public:
    using Messages = std::vector<std::shared_ptr<PresetMessage>>;
    static constexpr std::int32_t MAX_NUDGE_MESSAGES_DISPLAYED = 3;
    static constexpr std::int32_t MAX_STARTER_MESSAGES_DISPLAYED = 3;

    UserConfig() = default;

    // A falsy object does nothing.
    void ingest(const rt::Value& data);
    // At most three messages from the counter on, wrapping to the list's start.
    Messages getNudgeMessages() const;
    Messages getStarterMessages() const;
    void updateNudgeCounter();
    void updateStarterCounter();
    const rt::Value& getNewPlaylistsIds() const { return newPlaylistsIds; }

    std::int32_t nudgeCounter {0};
    std::int32_t starterCounter {0};
    Messages nudgeMessages;
    Messages starterMessages;
    rt::Value newPlaylistsIds;
};

} // namespace brimble
