/*
 * Builds a two-button popup on top of FeaturePopUp: build() wraps its art in the shared popup
 * animation, writes the texts from translation keys and wires the clicks. Both buttons close
 * through the same animation, and the action button also passes a follow-up that opens the cash
 * screen.
 */
#include "ui/popups/FreeCoinsPopUp.h"

#include "core/seams/IScreenManager.h"
#include "core/seams/ScreenDeclaration.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/reflect/Reflection.h"

namespace brimble {

// The constructor is private, which std::make_shared cannot reach, hence the plain new.
std::shared_ptr<FreeCoinsPopUp> FreeCoinsPopUp::create()
{
    return std::shared_ptr<FreeCoinsPopUp>(new FreeCoinsPopUp());
}

const rt::ClassInfo& FreeCoinsPopUp::classRecord()
{
    // The static declares the class once, on the first call. The base record is an argument, so it
    // is declared before this one.
    static const rt::ClassInfo& info = declareScreenClass("ui.popups::FreeCoinsPopUp", &FeaturePopUp::classRecord());
    return info;
}

const rt::ClassInfo& FreeCoinsPopUp::classInfo() const
{
    return classRecord();
}

void FreeCoinsPopUp::build()
{
    animation = wrap("PopUpAnimation", "EarnFreeCoinsPopUp", popUp);
    place(*animation);
    setText(requirePart<rt::TextField>(popUp, "title"), "FREE_COINS_QUESTION");
    setText(requirePart<rt::TextField>(popUp, "sentence"), "MANY_WAYS_TO_GET_FREE_COINS");
    setText(requirePart<rt::TextField>(popUp, "callToAction"), "EARN_FREE_COINS");
    setText(requirePart<rt::TextField>(popUp, "actionButton.textField"), "GET_THEM_NOW");
    // The coins are earned from the shop's coins tab, whose free-coins entry opens the offers.
    onClick(requirePart(popUp, "actionButton"), [this] {
        // The follow-up captures nothing, so it does not depend on this popup still being alive.
        // It asks for the manager when it runs and does nothing if there is none.
        close(animation, [] {
            if (auto manager = screenManager())
                manager->showCashScreen();
        });
    });
    onClick(requirePart(popUp, "closeButton"), [this] { close(animation); });
}

} // namespace brimble
