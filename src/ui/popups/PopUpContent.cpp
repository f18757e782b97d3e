/*
 * Declares the class record that shop sheet pages name as their parent; it has no parent itself.
 */
#include "ui/popups/PopUpContent.h"
#include "core/seams/ScreenDeclaration.h"

namespace brimble {

const rt::ClassInfo& PopUpContent::baseClassInfo()
{
    static const rt::ClassInfo& info = declareScreenClass("ui.shop::PopUpContent", nullptr);
    return info;
}

const rt::ClassInfo& PopUpContent::classInfo() const
{
    return baseClassInfo();
}

} // namespace brimble
