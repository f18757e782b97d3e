#pragma once

#include <memory>

namespace brimble {

class CarouselViewInfo;

// What the carousel asks of every slide: the definition it was built with.
class ICarouselView {
public:
    virtual ~ICarouselView() = default;
    virtual const std::shared_ptr<CarouselViewInfo>& info() const = 0;
};

} // namespace brimble
