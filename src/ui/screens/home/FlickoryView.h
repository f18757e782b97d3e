#pragma once

#include "ui/screens/home/CarouselSlide.h"

namespace brimble {

// The cross-promotion of the maker's movie quiz app, with the games waiting there.
class FlickoryView : public CarouselSlide {
public:
    static std::shared_ptr<FlickoryView> create(std::shared_ptr<CarouselViewInfo> info = nullptr);
    void setupFlickory(int count = -1);
    const std::string& trackingSuffix() const { return _trackingSuffix; }

protected:
    explicit FlickoryView(std::shared_ptr<CarouselViewInfo> info);
    void setup() override { setupFlickory(-1); }
    bool hasTapAction() const override { return true; }
    void onTap(rt::Event& event) override;

private:
    std::string _trackingSuffix;
};

} // namespace brimble
