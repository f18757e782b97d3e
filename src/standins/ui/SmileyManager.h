#pragma once

// Stand-in of the chat smileys, kept to the operations the start-up calls.

namespace brimble {

class SmileyManager {
public:
    SmileyManager() = delete;

    // Starts loading the chat smileys; here it only notes that it was asked.
    static void init() { s_initialized = true; }
    static bool initialized() { return s_initialized; }

    static void resetForTesting() { s_initialized = false; }

private:
    static inline bool s_initialized {false};
};

} // namespace brimble
