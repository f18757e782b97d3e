/*
 * Turns arrivals on and departures from the stage into the build and dispose steps of a picker,
 * and ignores both until listenToStage has been called.
 */
#include "ui/screens/friends/PickerScreen.h"

#include "core/seams/ScreenDeclaration.h"
#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/Stage.h"
#include "runtime/reflect/Reflection.h"
#include "ui/screens/friends/PickerParts.h"

namespace brimble {

const rt::ClassInfo& PickerScreen::declareClass(std::string_view qualifiedName, const rt::ClassInfo* base)
{
    return declareScreenClass(qualifiedName, base ? base : &rt::displayClassInfo("flash.display::Sprite"));
}

void PickerScreen::onArrive()
{
    if (!_listening)
        return;
    std::weak_ptr<PickerScreen> weak = weakSelf(this);
    // Each stay: the platform's back key goes back, and the stage takes the pickers' colour.
    _subscriptions.backKey([weak](rt::KeyboardEvent&) {
        if (auto self = weak.lock())
            self->goBack();
    });
    if (auto s = stage())
        s->setColor(PickerParts::STAGE_COLOR);
    const bool first = !_built;
    if (first) {
        // Set before buildOnce runs, so an arrival during the build could not start a second one.
        _built = true;
        buildOnce();
    }
    // Follows buildOnce because lists need its parts, and precedes firstEntered so that loaded
    // entries find a list.
    buildLists();
    if (first)
        firstEntered();
}

void PickerScreen::onLeave()
{
    if (!_listening)
        return;
    disposeLists();
}

} // namespace brimble
