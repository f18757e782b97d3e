#pragma once

// The way to the main screen by the sign-in state, and the way out of the player's session back to
// the sign-up screen.

#include <memory>

namespace brimble {

class Game;
class GameControllers;

class MainScreenFlow : public std::enable_shared_from_this<MainScreenFlow> {
public:
    // The game and its controllers outlive the flow; an answer that comes after the flow is gone
    // leaves the screens alone.
    MainScreenFlow(Game& game, GameControllers& controllers);

    // Sign-up for a guest or nobody signed in, else the home screen.
    void showMainScreen();
    // Empties the game of the player and shows the sign-up screen once the platform's logout and
    // the device's accounts have an answer.
    void logout();

private:
    Game& _game;
    GameControllers& _controllers;
};

} // namespace brimble
