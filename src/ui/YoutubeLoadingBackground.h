#pragma once

// A full-screen black panel saying that content is loading, with a turning wheel and, when given
// a callback, a close button.

#include "runtime/display/Sprite.h"

#include <functional>
#include <memory>

namespace rt {
class MovieClip;
class SimpleButton;
class TextField;
} // namespace rt

namespace brimble {

class YoutubeLoadingBackground : public rt::Sprite {
public:
    using Callback = std::function<void()>;

    static std::shared_ptr<YoutubeLoadingBackground> create(Callback callback);
    const rt::ClassInfo& classInfo() const override;

    // The black full-stage backdrop both video panels stand on.
    static std::shared_ptr<rt::Sprite> fullStageBackdrop();

    std::shared_ptr<rt::TextField> textField;
    std::shared_ptr<rt::DisplayObject> loadingWheel;
    std::shared_ptr<rt::DisplayObject> closeButton;

private:
    explicit YoutubeLoadingBackground(Callback callback);
    void addedToStage();

    Callback callback;
};

} // namespace brimble
