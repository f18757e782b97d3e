/*
 * Small null-tolerant helpers and gradient colours shared by the result screen's source files.
 */
#pragma once

#include "runtime/display/DisplayObject.h"
#include "runtime/display/TextField.h"
#include "runtime/values/Number.h"
#include "ui/SoundManager.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// How the quiz result screen's parts speak: sounds, shown or hidden parts, numbers and the
// backgrounds' colours.
namespace brimble::quizresult {

inline void play(std::string_view sound)
{
    // Without a sound manager the call is silently skipped.
    if (auto* sounds = SoundManager::instance())
        sounds->play(sound);
}

inline void show(const std::shared_ptr<rt::DisplayObject>& object, bool visible)
{
    // Callers may pass null for a part that was never built, such as the song list's message.
    if (object)
        object->setVisible(visible);
}

inline std::string decimal(double n)
{
    // A double holds each 32-bit integer exactly, so signed and unsigned scores both pass through
    // here unharmed.
    return rt::numberToString(n);
}

inline std::string opt(const std::optional<std::string>& v)
{
    return v.value_or(std::string());
}

// Pairs of 0xRRGGBB values in the order drawGradient takes them, inner first.
constexpr std::uint32_t NEUTRAL_INNER = 0xE9F1F5, NEUTRAL_OUTER = 0xDBE8EE;
constexpr std::uint32_t WON_INNER = 0xFFD648, WON_OUTER = 0xF89D1C;
constexpr std::uint32_t LOST_INNER = 0xC8C8C8, LOST_OUTER = 0x979797;

} // namespace brimble::quizresult
