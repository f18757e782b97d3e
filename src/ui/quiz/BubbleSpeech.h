#pragma once

#include "ui/generic/Part.h"

#include <functional>
#include <memory>
#include <string>

namespace rt {
class Shape;
class TextField;
class Timer;
} // namespace rt

namespace brimble {

// The challenge message as a comic speech bubble drawn in code: it slides in, shows the whole
// message for a reading time that grows with its length, then shrinks to its first words; a tap
// opens it again and a further tap shrinks it.
class BubbleSpeech : public Part {
public:
    static constexpr double MS_PER_CHARACTERS = 60;
    static constexpr double TARGET_WIDTH_MIN = 185.95;
    static constexpr double TARGET_HEIGHT_MIN = 60;
    static constexpr double TXT_MAX_WIDTH = 580;
    static constexpr double TXT_MIN_HEIGHT = 37;
    // The short form keeps this many UTF-16 units before "...".
    static constexpr int SHORT_LENGTH = 10;

    static std::shared_ptr<BubbleSpeech> create(
        const std::string& textMsg, std::function<void()> callback = nullptr, bool animation = true);
    ~BubbleSpeech() override;

    void expand();
    void shrink();
    void appear();
    static std::shared_ptr<rt::Sprite> createTriangle();

    std::string textMessage;
    std::string cutTextMessage;
    std::function<void()> callback;
    bool shouldAnimate {true};
    int currentFrame {0};
    std::shared_ptr<rt::TextField> textfield;
    std::shared_ptr<rt::Shape> background;
    std::shared_ptr<rt::Sprite> triangle;
    std::shared_ptr<rt::Timer> timerBeforeShriking;
    double targetWidth {0};
    double targetHeight {0};
    double expandedWidth {0};
    double expandedHeight {0};
    double scaleFactor {1};
    // Whether the bubble is shrunk (between its resizes).
    bool isShrunk {false};

protected:
    BubbleSpeech(const std::string& textMsg, std::function<void()> callback, bool animation);

private:
    // The bubble is built on its first arrival.
    void onArrive() override;
    void build();
    void onSlideFrame();
    void onResizeFrame();
    void startResize(double width, double height, bool shrinking);
    void drawBox(double width, double height);
    void runCallbackOnce();

    double _boxWidth {0};
    double _boxHeight {0};
    bool _built {false};
    bool _shrinking {false};
    rt::ListenerId _frameListener {};
    rt::ListenerId _tapListener {};
};

} // namespace brimble
