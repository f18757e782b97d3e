#pragma once

// What the home's tests read off a game row. For tests only.

#include "art/widgets/PlayQuizButton.h"
#include "art/widgets/PvpListElement.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/display/TransformGestureEvent.h"

#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <typeinfo>

namespace brimble::testing {

// The row's picture: the child other than the button that answers a click.
inline std::shared_ptr<rt::DisplayObject> rowPicture(const std::shared_ptr<PvpListElement>& row)
{
    for (int i = 0; i < row->numChildren(); ++i) {
        auto child = row->getChildAt(i);
        if (child != row->action && std::dynamic_pointer_cast<rt::MovieClip>(child) && child->hasEventListener("click"))
            return child;
    }
    return nullptr;
}

namespace detail {

inline void describeObject(std::ostringstream& out, const rt::DisplayObject& object, int depth)
{
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << typeid(object).name() << " '" << object.name()
        << "'";
    // What a hidden object holds neither shows nor answers a tap.
    if (!object.visible()) {
        out << " hidden\n";
        return;
    }
    out << " at " << object.x() << "," << object.y() << " scale " << object.scaleX() << "x" << object.scaleY()
        << " turned " << object.rotation() << " alpha " << object.alpha() << (object.cacheAsBitmap() ? " cached" : "")
        << " filters " << object.filters().size();
    for (std::string_view type : {std::string_view("click"), rt::TransformGestureEvent::GESTURE_SWIPE,
             std::string_view("NEW_CHALLENGE_ADDED"), rt::Event::REMOVED_FROM_STAGE})
        if (object.hasEventListener(type))
            out << " hears " << type;
    if (auto* interactive = dynamic_cast<const rt::InteractiveObject*>(&object);
        interactive && !interactive->mouseEnabled())
        out << " deaf";
    if (auto* field = dynamic_cast<const rt::TextField*>(&object)) {
        const rt::TextFormat format = field->defaultTextFormat();
        out << " box " << field->width() << "x" << field->height() << " font " << format.font.value_or("-") << " "
            << format.size.value_or(0) << (format.bold.value_or(false) ? " bold" : "")
            << (field->embedFonts() ? " embedded" : "") << " html " << field->htmlText();
    }
    if (auto* clip = dynamic_cast<const rt::MovieClip*>(&object))
        out << " frame " << clip->currentFrame() << (clip->isPlaying() ? " playing" : "");
    out << '\n';
    if (auto* container = dynamic_cast<const rt::DisplayObjectContainer*>(&object)) {
        if (!container->mouseChildren())
            out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << "(children deaf)\n";
        for (int i = 0; i < container->numChildren(); ++i)
            describeObject(out, *container->getChildAt(i), depth + 1);
    }
}

} // namespace detail

// Everything of a row that shows or answers, as text, so that two rows compare line by line: its
// state, then its tree with each shown object's place, look, texts, playhead and the taps it hears.
inline std::string describeRow(const PvpListElement& row)
{
    std::ostringstream out;
    out << "state " << row.currentState.value_or("-") << " opponent " << row.opponentId.value_or("-") << " name "
        << row.friendsNameString.value_or("-") << (row.shouldNudge ? " nudge" : "")
        << (row.shouldDelete ? " delete" : "") << '\n';
    detail::describeObject(out, row, 0);
    return out.str();
}

} // namespace brimble::testing
