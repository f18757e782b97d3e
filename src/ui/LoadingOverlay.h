#pragma once

#include "ui/generic/Part.h"

#include <memory>

namespace brimble {

// Covers a screen's content area while it waits for data: a dark veil, the loading wheel in its
// middle and the loading text under it, built when the overlay reaches the stage.
class LoadingOverlay : public Part {
public:
    static std::shared_ptr<LoadingOverlay> create(double width, double height, double scale = 1);

protected:
    LoadingOverlay(double width, double height, double scale);

private:
    void onArrive() override;

    double desiredWidth;
    double desiredHeight;
    double desiredScale;
};

} // namespace brimble
