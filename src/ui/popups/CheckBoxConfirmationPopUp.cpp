/*
 * Puts the panel on screen, keeps the state of the box and passes the player's answer to the
 * subclass. build() creates the art, wires the three taps, lets setupContent() fill the texts and
 * then centres the box. Taps on the box change checkmarckChecked, which a subclass can read in
 * yes(). answer() calls yes() or no() first and starts the exit afterwards.
 */
#include "ui/popups/CheckBoxConfirmationPopUp.h"

#include "core/seams/ScreenDeclaration.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/reflect/Reflection.h"

namespace brimble {

const rt::ClassInfo& CheckBoxConfirmationPopUp::classRecord()
{
    // The parent's record is an argument here, so it is declared before this one.
    static const rt::ClassInfo& info
        = declareScreenClass("ui.popups::CheckBoxConfirmationPopUp", &FeaturePopUp::classRecord());
    return info;
}

const rt::ClassInfo& CheckBoxConfirmationPopUp::classInfo() const
{
    return classRecord();
}

void CheckBoxConfirmationPopUp::build()
{
    animation = createSymbol("ChatReportUserAnimation");
    content = requirePart<rt::MovieClip>(animation, "content");
    place(*animation);
    addChild(animation);
    animation->gotoAndPlay(2);
    onClick(requirePart(content, "reportCheckmark"), [this] { onCheckmarkClicked(); });
    onClick(requirePart(content, "yesButton"), [this] { answer(true); });
    onClick(requirePart(content, "noButton"), [this] { answer(false); });
    setupContent();
    setText(requirePart<rt::TextField>(content, "yesButton.textfield"), "YES_BTN");
    setText(requirePart<rt::TextField>(content, "noButton.textfield"), "NO_BTN");
    // Comes after setupContent(), since the label must hold its final text when it is measured.
    centerCheckBox();
}

void CheckBoxConfirmationPopUp::centerCheckBox()
{
    auto box = requirePart(content, "reportCheckmark");
    if (!box || !content)
        return;
    auto label = requirePart<rt::TextField>(box, "textfield");
    label->setWidth(label->textWidth() + 10);
    // The box is measured after its label was resized. A box 200 wide in content 500 wide goes to
    // x = 150.
    box->setX((content->width() - box->width()) * 0.5);
}

void CheckBoxConfirmationPopUp::onCheckmarkClicked()
{
    // The frame is picked from the old state, so the flip must follow it: false shows "checked",
    // then becomes true.
    requirePart<rt::MovieClip>(content, "reportCheckmark")->gotoAndStop(checkmarckChecked ? "unchecked" : "checked");
    checkmarckChecked = !checkmarckChecked;
}

void CheckBoxConfirmationPopUp::answer(bool isYes)
{
    // An answer already given is not repeated by a tap during the exit.
    if (isClosing())
        return;
    if (isYes)
        yes();
    else
        no();
    close(animation);
}

} // namespace brimble
