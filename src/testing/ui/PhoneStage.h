#pragma once

// The stage the screens' tests lay their parts out on: a 640 x 960 stage at scale 1, as the
// layout's own numbers are written, with the widget bases in the symbol library and the English
// texts. For tests only.

#include "art/SymbolLibrary.h"
#include "art/widgets/WidgetBases.h"
#include "core/translations/TranslationManager.h"
#include "runtime/display/Stage.h"
#include "ui/UIUtils.h"

#include <memory>

namespace brimble::testing {

inline std::shared_ptr<rt::Stage> phoneStage()
{
    WidgetBases::registerAll(SymbolLibrary::instance());
    UIUtils::stageWidth = 640;
    UIUtils::stageHeight = 960;
    UIUtils::scaleRatio = 1;
    auto stage = rt::Stage::create(640, 960);
    UIUtils::stage = stage;
    TranslationManager::init();
    return stage;
}

} // namespace brimble::testing
