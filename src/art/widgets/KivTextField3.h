#pragma once

#include "KivTextBox.h"

namespace brimble {

// An input box that is a symbol of its own (three frames, each stopping); its state follows the
// focus only.
class KivTextField3 : public KivTextBox {
public:
    static std::shared_ptr<KivTextField3> create() { return std::shared_ptr<KivTextField3>(new KivTextField3()); }
    const rt::ClassInfo& classInfo() const override;

protected:
    KivTextField3() = default;
    void symbolConstructed() override;
};

} // namespace brimble
