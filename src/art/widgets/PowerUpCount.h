#pragma once

#include "art/Symbol.h"

#include <cstdint>
#include <memory>

namespace rt {
class TextField;
}

namespace brimble {

// The count badge of power-up buttons: hides the designed background and draws a pill sized to the
// number, in colours the screens may change (they show at the next setCount).
class PowerUpCount : public SymbolClip {
public:
    static std::shared_ptr<PowerUpCount> create() { return std::shared_ptr<PowerUpCount>(new PowerUpCount()); }
    const rt::ClassInfo& classInfo() const override;

    void setCount(std::uint32_t count);
    void setFillColor(std::uint32_t color) { fillColor = color; }
    void setLineStyle(std::uint32_t color) { lineStyle = color; }

    std::shared_ptr<rt::MovieClip> background;
    std::shared_ptr<rt::TextField> textfield;
    std::uint32_t lineStyle {0xFFFFFF};
    std::uint32_t fillColor {0xF92E3C};
    double originalWidth {0};

protected:
    PowerUpCount();
    void symbolConstructed() override;
};

} // namespace brimble
