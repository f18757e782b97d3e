#pragma once

#include "KivTextBox.h"

namespace brimble {

// An input box that is a symbol of its own (three frames, each stopping); its state follows the
// focus only.
class KivTextField4 : public KivTextBox {
public:
    static std::shared_ptr<KivTextField4> create() { return std::shared_ptr<KivTextField4>(new KivTextField4()); }
    const rt::ClassInfo& classInfo() const override;

protected:
    KivTextField4() = default;
    void symbolConstructed() override;
};

} // namespace brimble
