#pragma once

#include "art/Symbol.h"

#include <memory>

namespace rt {
class TextField;
}

namespace brimble {

// A section button of the profile: texts only, no pointer looks of its own.
class ScrollingButton : public SymbolClip {
public:
    static std::shared_ptr<ScrollingButton> create() { return std::shared_ptr<ScrollingButton>(new ScrollingButton()); }
    const rt::ClassInfo& classInfo() const override;

    std::shared_ptr<rt::TextField> amount;
    std::shared_ptr<rt::TextField> text;
    std::shared_ptr<rt::TextField> textfield;

protected:
    ScrollingButton();
};

} // namespace brimble
