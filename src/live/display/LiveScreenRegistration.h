#pragma once

namespace brimble {

struct ScreenRegistry;

// Fills the screen manager's live slots: each live screen by its class, handed out through its
// interface, and the round screen with its entry point.
class LiveScreenRegistration {
public:
    LiveScreenRegistration() = delete;
    static void registerScreens(ScreenRegistry& registry);
};

} // namespace brimble
