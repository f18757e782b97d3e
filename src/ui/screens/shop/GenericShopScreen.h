#pragma once

#include "ui/screens/GenericScreen.h"

namespace brimble {

// The base of the catalogue screens with the shop header: back button and coin balance with its
// add button, the flag and search buttons hidden unless a screen shows them. The header is built
// on every display; its coin field follows the balance for that stay only, so a header replaced on
// a later display lets its counter go.
class GenericShopScreen : public GenericScreen {
public:
    const rt::ClassInfo& classInfo() const override;
    static const rt::ClassInfo& baseClassInfo();

protected:
    GenericShopScreen() = default;
    void makeHeader() override;
    virtual void onClickCash();
};

} // namespace brimble
