#pragma once

#include "runtime/values/Value.h"

#include <cstdint>
#include <optional>
#include <string>

namespace brimble {

// The quiz context a chat message carries in its application data. Without a "quiz" object it
// answers no playlist name, scores 0 and not completed.
class GameBrimContextData {
public:
    explicit GameBrimContextData(const rt::Value& appData);

    // "genreName" when set and not empty, else "playlistName".
    std::optional<std::string> getPlaylistName() const;
    std::int32_t getSenderScore() const;
    std::int32_t getOpponentScore() const;
    bool isQuizCompleted() const;

private:
    rt::Value _quiz {rt::Value::null()};
};

} // namespace brimble
