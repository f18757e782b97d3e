#pragma once

#include "ui/screens/home/CarouselSlide.h"

namespace brimble {

// The banner of the companion messaging app.
class NatterlyView : public CarouselSlide {
public:
    static std::shared_ptr<NatterlyView> create(std::shared_ptr<CarouselViewInfo> info = nullptr);

protected:
    explicit NatterlyView(std::shared_ptr<CarouselViewInfo> info);
    bool hasTapAction() const override { return true; }
    void onTap(rt::Event& event) override;
};

} // namespace brimble
