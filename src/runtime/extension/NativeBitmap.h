#pragma once

#include "runtime/reflect/Reflection.h"
#include "runtime/values/ScriptObject.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace rt {

class BitmapData;

// A bitmap handed to a native function as one of its arguments, and what the native half reads of
// it while it holds it: the device runtime's acquired bitmap (width, height, alpha, premultiplied,
// row stride in 32-bit words, the pixel words).
class NativeBitmap : public ScriptObject {
    RT_CLASS(NativeBitmap)
public:
    // The argument carrying the bitmap (null for none).
    static Value argument(std::shared_ptr<BitmapData> bitmap);

    // The bitmap held by a native half: its pixels stay alive and in place until the hold ends
    // (the object goes); 32-bit ARGB words, straight alpha, rows of lineStride32 words, top row
    // first.
    class Acquired {
    public:
        explicit Acquired(std::shared_ptr<BitmapData> bitmap);
        int width() const;
        int height() const;
        bool hasAlpha() const;
        bool isPremultiplied() const { return false; }
        std::uint32_t lineStride32() const;
        const std::uint32_t* bits32() const;

    private:
        std::shared_ptr<BitmapData> _bitmap;
    };

    // The bitmap an argument carries, held; none for an argument that carries none or a bitmap
    // already disposed.
    static std::optional<Acquired> acquire(const Value& argument);

    const std::shared_ptr<BitmapData>& bitmap() const { return _bitmap; }

private:
    std::shared_ptr<BitmapData> _bitmap;
};

} // namespace rt
