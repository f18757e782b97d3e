#pragma once

namespace brim {

// Reached through Brim; only one instance exists.
class MultiplayerGameService {
public:
    static MultiplayerGameService& instance();
    // Throws "MultiplayerGameService should only be accessed via Brim.multiplayerGameService" when the instance exists
    // already.
    MultiplayerGameService();
    MultiplayerGameService(const MultiplayerGameService&) = delete;
    MultiplayerGameService& operator=(const MultiplayerGameService&) = delete;

    static void resetForTesting();
};

} // namespace brim
