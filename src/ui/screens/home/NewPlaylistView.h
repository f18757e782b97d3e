#pragma once

#include "ui/screens/home/CarouselSlide.h"

namespace brimble {

// A new playlist to try for free, with its name and cover.
class NewPlaylistView : public CarouselSlide {
public:
    static std::shared_ptr<NewPlaylistView> create(std::shared_ptr<CarouselViewInfo> info = nullptr);

protected:
    explicit NewPlaylistView(std::shared_ptr<CarouselViewInfo> info);
    void setup() override;
    bool hasTapAction() const override { return true; }
    void onTap(rt::Event& event) override;
};

} // namespace brimble
