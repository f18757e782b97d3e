#pragma once

#include "brimsdk/core/BrimModel.h"

#include <cstdint>
#include <string>

namespace brim {

// A chat between the signed-in player and others; here only its unread count.
class BrimChat : public BrimModel {
    RT_CLASS(BrimChat)
public:
    explicit BrimChat(std::string identity = "");

    std::int32_t nbUnread() const { return _nbUnread; }

    std::int32_t _nbUnread {0};
};

} // namespace brim
