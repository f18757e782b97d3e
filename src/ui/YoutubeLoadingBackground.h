#pragma once

// A full-screen black panel saying that content is loading, with a turning wheel and, when given
// a callback, a close button.

#include "ui/generic/Part.h"

#include <functional>
#include <memory>

namespace rt {
class MovieClip;
class SimpleButton;
class TextField;
} // namespace rt

namespace brimble {

class YoutubeLoadingBackground : public Part {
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
    // The panel is built on the first arrival.
    void onArrive() override;
    void build();

    Callback callback;
};

} // namespace brimble
