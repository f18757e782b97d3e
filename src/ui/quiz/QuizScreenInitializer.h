#pragma once

namespace rt {
class Event;
}

namespace brimble {

class QuizScreen;

// Builds the quiz screen's parts once, when it reaches the stage: the background, the two small
// photos, the intro with its score counters, the game zone with the answer buttons, and the combo
// clips. Everything it makes goes into the screen's fields; it keeps only the screen.
class QuizScreenInitializer {
public:
    QuizScreenInitializer() = default;

    void init(QuizScreen& quizScreen);
    void onPlaylistNameDisplayed();
    // Plays the intro on from where it stands, while it is shown on the stage: as the screen
    // first builds it and on each later stay.
    void playIntro();

private:
    void setSmallProfilePhotos();
    void initGameIntro();
    void initializeGame();
    void initComboAnimations();

    QuizScreen* _quizScreen {nullptr};
};

} // namespace brimble
