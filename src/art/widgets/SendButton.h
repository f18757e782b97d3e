#pragma once

#include "art/Symbol.h"

#include <memory>

namespace rt {
class TextField;
}

namespace brimble {

// A send or arrow button that can be disabled: "clicked" while pressed or pointed at, "normal" or
// "disabled" at rest. A disabled button takes no pointer.
class SendButton : public SymbolClip {
public:
    static std::shared_ptr<SendButton> create() { return std::shared_ptr<SendButton>(new SendButton()); }
    const rt::ClassInfo& classInfo() const override;

    bool disable() const { return !mouseEnabled(); }
    void setDisable(bool value);

    std::shared_ptr<rt::TextField> textfield;

protected:
    SendButton();
};

} // namespace brimble
