#pragma once

// Stand-in of the in-game messages controller, kept to the operations the start-up calls.

namespace brimble {

class InGameMsgController {
public:
    InGameMsgController() = default;
};

} // namespace brimble
