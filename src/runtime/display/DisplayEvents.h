#pragma once

#include <memory>
#include <string_view>

namespace rt {

class DisplayObject;

// Small dispatch helpers shared by the display classes.
void dispatchPlainEvent(DisplayObject& target, std::string_view type, bool bubbles);
// Returns whether a listener prevented the default action.
bool dispatchTextEvent(
    DisplayObject& target, std::string_view type, std::string_view text, bool bubbles, bool cancelable);
// "addedToStage" / "removedFromStage" to the object and its subtree, parent first.
void broadcastStageEvent(const std::shared_ptr<DisplayObject>& top, bool added);

} // namespace rt
