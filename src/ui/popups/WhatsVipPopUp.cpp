/*
 * Shows a static explanation of VIP status: build() obtains the clips from wrap(), sets two texts
 * and lets the one button close the popup.
 */
#include "ui/popups/WhatsVipPopUp.h"

#include "core/seams/ScreenDeclaration.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/reflect/Reflection.h"

namespace brimble {

std::shared_ptr<WhatsVipPopUp> WhatsVipPopUp::create()
{
    return std::shared_ptr<WhatsVipPopUp>(new WhatsVipPopUp());
}

const rt::ClassInfo& WhatsVipPopUp::classRecord()
{
    static const rt::ClassInfo& info = declareScreenClass("ui.popups::WhatsVipPopUp", &FeaturePopUp::classRecord());
    return info;
}

const rt::ClassInfo& WhatsVipPopUp::classInfo() const
{
    return classRecord();
}

void WhatsVipPopUp::build()
{
    animation = wrap("PopUpAnimation", "WhatsVIPPopup", popUp);
    place(*animation);
    setText(requirePart<rt::TextField>(popUp, "headerText"), "WHATS_VIP_TITLE");
    setText(requirePart<rt::TextField>(popUp, "otherFeatures"), "WHATS_VIP_OTHER_FEATURES");
    // The handler captures a bare this, so it does not keep the popup alive; it must not run after
    // the popup is gone.
    onClick(requirePart(popUp, "closePopUpButton"), [this] { close(animation); });
}

} // namespace brimble
