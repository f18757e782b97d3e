#pragma once

#include "ui/generic/Screen.h"

#include <memory>
#include <string>

namespace rt {
class MovieClip;
class TextField;
} // namespace rt

namespace brimble {

// The full-stage loading overlay of the screen manager's loading layer: a wheel turning in the
// middle of the stage and the loading text under it. It draws no background: the manager's veil
// lies under it.
class LoadingScreen : public Screen {
public:
    static std::shared_ptr<LoadingScreen> create();

    // One more dot after the text; the overlay has no clock of its own.
    void updateLoading();
    std::string text() const;

    const std::shared_ptr<rt::TextField>& textField() const { return _textField; }
    const std::shared_ptr<rt::MovieClip>& loadingWheel() const { return _loadingWheel; }

private:
    LoadingScreen();
    // Builds the overlay on its first arrival on the stage.
    void onArrive() override;

    std::shared_ptr<rt::TextField> _textField;
    std::shared_ptr<rt::MovieClip> _loadingWheel;
    bool _built {false};
};

} // namespace brimble
