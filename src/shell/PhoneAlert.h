#pragma once

#include "platform/native/halves/AirAlert.h"

#include <functional>
#include <memory>

namespace rt {
class Sprite;
class Stage;
} // namespace rt

namespace brimble {

// The phone's own alert, drawn over the game as a phone draws it: a veil over the whole screen and,
// in its middle, a box narrower than the screen holding the title, the message wrapped to the box
// (in a smaller type when it would not fit the screen's height) and the buttons side by side, the
// first on the left. A desktop message box would be sized for the desktop, not for the phone's
// screen. It stays above whatever the game adds later, until a button is tapped: the alert goes
// and `answered` receives the button's index.
class PhoneAlert {
public:
    static std::shared_ptr<rt::Sprite> show(const std::shared_ptr<rt::Stage>& stage,
        const native::AirAlert::Shown& shown, std::function<void(unsigned index)> answered);
};

} // namespace brimble
