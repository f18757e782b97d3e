#pragma once

namespace brimble {

// Puts the header's counters and clocks behind what the player's record and the controllers
// announce (HeaderFeed). Never instantiated.
class HeaderFeedListeners {
public:
    HeaderFeedListeners() = delete;

    // Starts listening; a second call adds nothing, so every display hears each value once.
    static void listen();
};

} // namespace brimble
