#include "PlayQuizButton.h"

#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/TextField.h"

namespace brimble {

RT_DISPLAY_CLASS_INFO(PlayQuizButton, "brimble::PlayQuizButton")

PlayQuizButton::PlayQuizButton()
{
    bindChild("textfield", textfield);
    addEventListener(rt::MouseEvent::MOUSE_OVER, [this] { swapForm("Normal", "Clicked"); });
    addEventListener(rt::MouseEvent::MOUSE_DOWN, [this] { swapForm("Normal", "Clicked"); });
    addEventListener(rt::MouseEvent::MOUSE_OUT, [this] { swapForm("Clicked", "Normal"); });
}

void PlayQuizButton::symbolConstructed()
{
    stop();
}

void PlayQuizButton::swapForm(const std::string& from, const std::string& to)
{
    auto label = currentLabel();
    if (!label)
        return; // every frame of the art lies under a label; nothing to derive from otherwise
    // A row in delete mode must end on its delete look: the pointer leaves the animation alone.
    if (isPlaying() && *label == "DeletePlay")
        return;
    std::string derived = *label;
    auto at = derived.find(from);
    if (at == std::string::npos) {
        gotoAndStop(*label); // the first frame of the current label
        return;
    }
    derived.replace(at, from.size(), to);
    gotoAndStop(derived);
}

} // namespace brimble
