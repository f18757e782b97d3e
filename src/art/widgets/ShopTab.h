#pragma once

#include "art/Symbol.h"

#include <memory>

namespace rt {
class TextField;
}

namespace brimble {

// A tab of the shop footer: frame 1 unselected, frame 2 selected or touched. It takes the pointer
// from its first arrival on the stage; its owner selects one tab and deselects the others.
class ShopTab : public SymbolClip {
public:
    static std::shared_ptr<ShopTab> create() { return std::shared_ptr<ShopTab>(new ShopTab()); }
    const rt::ClassInfo& classInfo() const override;

    void select();
    void deselect();
    bool getIsSelected() const { return isSelected; }

    std::shared_ptr<rt::TextField> textfield;
    bool isSelected {false};

protected:
    ShopTab();

private:
    void onFirstArrival();
    void release();

    std::uint64_t _arrival {0};
};

} // namespace brimble
