/*
 * Keeps two things apart: isSelected, which lasts, and the frame, which a touch may change for a
 * moment. A press shows frame 2 without selecting. release() then puts back the frame that
 * isSelected calls for.
 */
#include "ShopTab.h"

#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/TextField.h"

namespace brimble {

RT_DISPLAY_CLASS_INFO(ShopTab, "brimble::ShopTab")

ShopTab::ShopTab()
{
    bindChild("textfield", textfield);
    _arrival = addEventListener(rt::Event::ADDED_TO_STAGE, [this] { onFirstArrival(); });
}

void ShopTab::onFirstArrival()
{
    stop();
    // Without this, a tab put back on the stage would get a second set of listeners.
    removeEventListener(_arrival);
    addEventListener(rt::MouseEvent::CLICK, [this] { select(); });
    addEventListener(rt::MouseEvent::MOUSE_DOWN, [this] { gotoAndStop(2); });
    // Mouse up and click may come in either order: up then click goes 1, 2, and click then up
    // stays on 2.
    addEventListener(rt::MouseEvent::MOUSE_UP, [this] { release(); });
    addEventListener(rt::MouseEvent::MOUSE_OUT, [this] { release(); });
}

void ShopTab::release()
{
    gotoAndStop(isSelected ? 2 : 1);
}

void ShopTab::select()
{
    gotoAndStop(2);
    isSelected = true;
}

void ShopTab::deselect()
{
    gotoAndStop(1);
    isSelected = false;
}

} // namespace brimble
