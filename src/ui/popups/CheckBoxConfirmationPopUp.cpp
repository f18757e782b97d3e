#include "ui/popups/CheckBoxConfirmationPopUp.h"

#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/reflect/Reflection.h"

namespace brimble {

const rt::ClassInfo& CheckBoxConfirmationPopUp::classRecord()
{
    static const rt::ClassInfo& info
        = rt::ClassInfo::declare("ui.popups::CheckBoxConfirmationPopUp", false, &FeaturePopUp::classRecord());
    return info;
}

const rt::ClassInfo& CheckBoxConfirmationPopUp::classInfo() const { return classRecord(); }

void CheckBoxConfirmationPopUp::build()
{
    animation = createSymbol("ChatReportUserAnimation");
    content = clip(animation, "content");
    place(*animation);
    addChild(animation);
    animation->gotoAndPlay(2);
    onClick(find(content, "reportCheckmark"), [this] { onCheckmarkClicked(); });
    onClick(find(content, "yesButton"), [this] { answer(true); });
    onClick(find(content, "noButton"), [this] { answer(false); });
    setupContent();
    setText(field(content, "yesButton.textfield"), "YES_BTN");
    setText(field(content, "noButton.textfield"), "NO_BTN");
    centerCheckBox();
}

void CheckBoxConfirmationPopUp::centerCheckBox()
{
    auto box = find(content, "reportCheckmark");
    if (!box || !content)
        return;
    if (auto label = field(box, "textfield"))
        label->setWidth(label->textWidth() + 10);
    box->setX((content->width() - box->width()) * 0.5);
}

void CheckBoxConfirmationPopUp::onCheckmarkClicked()
{
    if (auto box = clip(content, "reportCheckmark"))
        box->gotoAndStop(checkmarckChecked ? "unchecked" : "checked");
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
