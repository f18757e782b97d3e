/*
 * Supplies the class info of KivTextField; its behaviour is inline or inherited.
 */
#include "KivTextField.h"

#include "runtime/display/DisplayClassInfo.h"

namespace brimble {

RT_DISPLAY_CLASS_INFO(KivTextField, "brimble::KivTextField")

} // namespace brimble
