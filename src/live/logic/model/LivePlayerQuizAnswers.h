#pragma once

#include "live/logic/model/LiveEventAnswer.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brim {
class BrimUser;
}

namespace brimble {

// One player's recorded answers of a round: the answer to question i stands at index i; a null
// entry is a question the recording holds no usable answer for.
class LivePlayerQuizAnswers {
public:
    LivePlayerQuizAnswers(std::shared_ptr<brim::BrimUser> user, std::optional<std::string> brimbleId,
        std::vector<std::shared_ptr<LiveEventAnswer>> answers, std::vector<std::string> quizMods);
    virtual ~LivePlayerQuizAnswers() = default;

    std::string displayName() const;
    const std::shared_ptr<brim::BrimUser>& brimUser() const { return _brimUser; }
    const std::optional<std::string>& brimbleId() const { return _brimbleId; }
    bool isMe() const { return _isMe; }
    const std::vector<std::shared_ptr<LiveEventAnswer>>& answers() const { return _answers; }
    // Null outside the list.
    std::shared_ptr<LiveEventAnswer> getAnswer(int index) const;
    const std::vector<std::string>& quizMods() const { return _quizMods; }

protected:
    std::shared_ptr<brim::BrimUser> _brimUser;
    std::optional<std::string> _brimbleId;
    bool _isMe {false};
    std::vector<std::shared_ptr<LiveEventAnswer>> _answers;
    std::vector<std::string> _quizMods;
};

} // namespace brimble
