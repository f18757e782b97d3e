#pragma once

#include "live/display/LiveEventScreenBase.h"

#include <cstdint>

namespace brimble {

// The phone layer of every live screen: the blue background over the whole stage, and the
// helpers that scale the design-sized art to the device and centre it.
class MobileLiveEventScreen : public LiveEventScreenBase {
public:
    static constexpr std::uint32_t BGCOLOR = 0x0087DB;

    static void scaleSprite(const std::shared_ptr<rt::DisplayObject>& spr);
    static void centerX(const std::shared_ptr<rt::DisplayObject>& spr);

protected:
    MobileLiveEventScreen() = default;
    ~MobileLiveEventScreen() override;
    void drawBG() override;
    // For the rest of the stay (called from setup) the phone's back key taps the screen's back
    // button, as on every other page with one.
    void routeBackKey(const std::shared_ptr<rt::DisplayObject>& backButton);
};

} // namespace brimble
