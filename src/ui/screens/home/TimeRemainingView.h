/*
 * Declares a carousel slide that callers obtain through create, as its constructor is protected.
 */
#pragma once

#include "ui/screens/home/CarouselSlide.h"

#include "runtime/geom/Rectangle.h"

#include <optional>

namespace brimble {

// The countdown to the weekly tournament's end.
class TimeRemainingView : public CarouselSlide {
public:
    static std::shared_ptr<TimeRemainingView> create(std::shared_ptr<CarouselViewInfo> info = nullptr);

protected:
    explicit TimeRemainingView(std::shared_ptr<CarouselViewInfo> info);
    void setup() override;

private:
    // Holds the text field's box as read in the constructor; setup skips the restore while empty.
    std::optional<rt::Rectangle> _tournamentRect;
};

} // namespace brimble
