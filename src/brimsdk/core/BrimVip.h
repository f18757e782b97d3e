#pragma once

namespace brim {

// A user's VIP record; for now only whether it is active.
class BrimVip {
public:
    bool isActive {false};
};

} // namespace brim
