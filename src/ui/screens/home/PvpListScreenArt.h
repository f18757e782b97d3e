#pragma once

#include "art/SymbolLibrary.h"
#include "core/translations/TranslationManager.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/values/Value.h"
#include "ui/UIUtils.h"
#include "ui/screens/home/HomeArt.h"

#include <cmath>
#include <memory>
#include <string_view>

// How the home screen's parts speak and draw: translated labels, new symbols, the click sound.
namespace brimble::pvplist {

inline void translate(const std::shared_ptr<rt::TextField>& field, std::string_view key, bool center = true)
{
    if (field)
        TranslationManager::setText(field, key, rt::Value::null(), true, center);
}

inline std::shared_ptr<rt::MovieClip> symbol(std::string_view name)
{
    return SymbolLibrary::instance().createAs<rt::MovieClip>(name);
}

inline void playClickSound()
{
    HomeArt::playClickSound();
}

// The space between the carousel, the start button and the list.
constexpr double SECTION_GAP = 20;

// How far the suggested friends' strip scrolls past its last panel.
inline double friendStripEndMargin()
{
    return (std::isfinite(UIUtils::scaleRatio) ? UIUtils::scaleRatio : 1) * 20;
}

} // namespace brimble::pvplist
