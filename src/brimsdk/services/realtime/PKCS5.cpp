#include "brimsdk/services/realtime/PKCS5.h"

#include "runtime/values/ByteArray.h"
#include "runtime/values/Error.h"

#include <string>

namespace brim {

namespace {

[[noreturn]] void invalidPadding(unsigned expected, unsigned found)
{
    throw rt::Error("PKCS#5:unpad: Invalid padding value. expected [" + std::to_string(expected) + "], found ["
        + std::to_string(found) + "]");
}

} // namespace

void PKCS5::unpad(rt::ByteArray& a)
{
    if (_blockSize == 0 || a.length() % _blockSize != 0)
        throw rt::Error("PKCS#5::unpad: ByteArray.length isn't a multiple of the blockSize");
    if (a.length() == 0)
        invalidPadding(0, 0);
    unsigned n = a.at(a.length() - 1);
    // A last byte of 0 or beyond the block is no padding at all; say so in the padding's words.
    if (n == 0 || n > _blockSize)
        invalidPadding(n, n);
    for (unsigned i = 0; i < n; ++i) {
        unsigned byte = a.at(a.length() - 1);
        if (byte != n)
            invalidPadding(n, byte);
        a.setLength(a.length() - 1);
    }
}

} // namespace brim
