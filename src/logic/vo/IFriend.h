#pragma once

#include <optional>
#include <string>

namespace brimble {

// What the friend pickers and lists show of a social-network friend or a platform contact.
class IFriend {
public:
    virtual ~IFriend() = default;
    virtual std::string getPlayingName() const = 0;
    virtual std::optional<std::string> getPictureURL() const = 0;
    virtual std::optional<std::string> getFacebookId() const = 0;
    virtual bool getIsPlaying() const = 0;
    virtual bool getIsPlayingAgainstUser() const = 0;
    virtual bool getIsUserWaitingForHisTurn() const = 0;
    virtual std::optional<std::string> getOpponentId() const = 0;
    virtual std::optional<std::string> getOpponentBrimId() const = 0;
    virtual bool getIsVip() const = 0;
};

} // namespace brimble
