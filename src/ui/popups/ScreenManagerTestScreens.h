#pragma once

// What the screen manager's tests and its parts' tests stand on. For tests only.

#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "ui/NativeText.h"

#include <memory>
#include <string>

namespace brimble::testing {

// A native text field in place of a placeholder on the stage.
template<typename Field> std::shared_ptr<NativeText> nativeField(rt::Stage& stage, const std::string& identifier)
{
    auto holder = rt::Sprite::create();
    stage.addChild(holder);
    auto placeholder = rt::TextField::create();
    holder->addChild(placeholder);
    return Field::replaceInstance(placeholder, identifier);
}

} // namespace brimble::testing
