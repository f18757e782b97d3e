/*
 * Shows a fixed explanation with a single close button. build() does all the work in one pass: it
 * wraps the content in an animated clip, places it, sets the texts and wires the button, which
 * closes the outer clip.
 */
#include "ui/popups/NoPictureExplanationPopUp.h"

#include "core/seams/ScreenDeclaration.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/reflect/Reflection.h"
#include "ui/UIUtils.h"

namespace brimble {

std::shared_ptr<NoPictureExplanationPopUp> NoPictureExplanationPopUp::create()
{
    return std::shared_ptr<NoPictureExplanationPopUp>(new NoPictureExplanationPopUp());
}

const rt::ClassInfo& NoPictureExplanationPopUp::classRecord()
{
    // Declared once, on the first call. classInfo() returns this same record, so asking the class
    // or an instance gives one answer.
    static const rt::ClassInfo& info
        = declareScreenClass("ui.popups::NoPictureExplanationPopUp", &FeaturePopUp::classRecord());
    return info;
}

const rt::ClassInfo& NoPictureExplanationPopUp::classInfo() const
{
    return classRecord();
}

void NoPictureExplanationPopUp::build()
{
    // popUp is filled in by this call, and every lookup below depends on it.
    animation = wrap("PopUpAnimation", "PopUpNoPictureExplanation", popUp);
    place(*animation);
    setText(requirePart<rt::TextField>(popUp, "headerText"), "NO_PICTURE_EXPLANATION_HEADER");
    setText(requirePart<rt::TextField>(popUp, "onlyToVip"), "NO_PICTURE_EXPLANATION_ONLY_VIP");
    setText(requirePart<rt::TextField>(popUp, "title"), "NO_PICTURE_EXPLANATION_TITLE");
    if (auto description = requirePart<rt::TextField>(popUp, "description")) {
        setText(description, "NO_PICTURE_EXPLANATION_DESCRIPTION");
        // Centring comes after the text is set, because it depends on how much room the translated
        // text takes.
        UIUtils::verticalCenterTextfield(description);
    }
    onClick(requirePart(popUp, "closeButton"), [this] { close(animation); });
}

} // namespace brimble
