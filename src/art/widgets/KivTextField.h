#pragma once

#include "KivTextBox.h"

namespace brimble {

// The base of the input-box symbols: stopped on frame 1 when built; the screens can put it in the
// "wrong" state and back to "normal".
class KivTextField : public KivTextBox {
public:
    static std::shared_ptr<KivTextField> create() { return std::shared_ptr<KivTextField>(new KivTextField()); }
    const rt::ClassInfo& classInfo() const override;

    void setNormalState() { setCurrentState(NORMAL_STATE); }
    void setWrongState() { setCurrentState(WRONG_STATE); }

protected:
    KivTextField() { stop(); }
};

} // namespace brimble
