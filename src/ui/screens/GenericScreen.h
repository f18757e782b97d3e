#pragma once

#include "ui/generic/Screen.h"

#include <limits>
#include <memory>
#include <string>

namespace rt {
class MovieClip;
} // namespace rt

namespace brimble {

// The base of simple full screens with the standard header: a title and a back button over the
// content the subclass builds. The base builds the header, wires the back button and the device's
// back key to `back`, and keeps the header above the content.
class GenericScreen : public Screen {
public:
    const rt::ClassInfo& classInfo() const override;

    // Back to the previous screen of the screen manager's history.
    virtual void back();

    const std::shared_ptr<rt::MovieClip>& header() const { return _header; }
    const std::shared_ptr<rt::MovieClip>& content() const { return _screen; }

protected:
    GenericScreen() = default;

    // Each stay builds the header and the content afresh; the device's back key is the screen's
    // for the stay.
    void onArrive() override;
    // Builds `_screen`; a subclass must provide it.
    virtual void setup();
    virtual void makeHeader();

    std::shared_ptr<rt::MovieClip> _screen;
    std::shared_ptr<rt::MovieClip> _header;
    std::string _headerText;
    double _scale {std::numeric_limits<double>::quiet_NaN()};
};

} // namespace brimble
