#include "KivTextField4.h"

#include "runtime/display/DisplayClassInfo.h"

namespace brimble {

RT_DISPLAY_CLASS_INFO(KivTextField4, "brimble::KivTextField4")

void KivTextField4::symbolConstructed()
{
    // Its own frame 1 script stops it; the constructor does not.
    addFrameScript({{0, [this] { stop(); }}, {1, [this] { stop(); }}, {2, [this] { stop(); }}});
    KivTextBox::symbolConstructed();
}

} // namespace brimble
