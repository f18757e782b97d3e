#pragma once

// Stand-in of a challenge pairing, kept to the operations the start-up calls.

#include <string>

namespace brimble {

class PvPStatus {
public:
    explicit PvPStatus(std::string opponentId = {})
        : _opponentId(std::move(opponentId))
    {
    }

    const std::string& opponentId() const { return _opponentId; }
    // Whether the player may post on this opponent's wall.
    void setFbPostSettings(bool value) { _fbPostSettings = value; }
    bool fbPostSettings() const { return _fbPostSettings; }

private:
    std::string _opponentId;
    bool _fbPostSettings {false};
};

} // namespace brimble
