#pragma once

#include "runtime/values/ByteArray.h"

#include <string_view>

namespace brimble {

// The set of ASCII characters one URI component escapes: 16 bytes, one bit per code 0 to 127.
class URIEncodingBitmap : public rt::ByteArray {
public:
    explicit URIEncodingBitmap(std::string_view charsToEscape);

    // The code to write as "%XX" for the character at the start of `character`, or 0 to copy it.
    // Control characters are always escaped; characters outside ASCII never are.
    int ShouldEscape(std::string_view character) const;
};

} // namespace brimble
