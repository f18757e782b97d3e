#pragma once

#include "ui/screens/home/CarouselSlide.h"

#include "runtime/geom/Rectangle.h"

#include <optional>

namespace brimble {

// The player's best score of the week, with a way to the own profile and the achievements.
class HighScoreView : public CarouselSlide {
public:
    static std::shared_ptr<HighScoreView> create(std::shared_ptr<CarouselViewInfo> info = nullptr);

protected:
    explicit HighScoreView(std::shared_ptr<CarouselViewInfo> info);
    void setup() override;
    bool hasTapAction() const override { return true; }
    void onTap(rt::Event& event) override;

private:
    void setupHighscore();
    std::optional<rt::Rectangle> _textfieldRect;
    std::shared_ptr<rt::MovieClip> _picture;
};

} // namespace brimble
