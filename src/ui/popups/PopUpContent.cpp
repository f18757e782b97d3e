#include "ui/popups/PopUpContent.h"

#include "ui/shop/ShopClasses.h"

namespace brimble {

const rt::ClassInfo& PopUpContent::baseClassInfo()
{
    static const rt::ClassInfo& info = ShopClasses::declare("ui.shop::PopUpContent", nullptr);
    return info;
}

const rt::ClassInfo& PopUpContent::classInfo() const
{
    return baseClassInfo();
}

} // namespace brimble
