#pragma once

#include <cstddef>

namespace rt {
class ByteArray;
}

namespace brim {

// The padding that fills a message up to whole blocks.
class IPad {
public:
    virtual ~IPad() = default;
    virtual void setBlockSize(std::size_t blockSize) = 0;
    // Removes the padding at the end of `a`, in place; throws rt::Error when it is not valid.
    virtual void unpad(rt::ByteArray& a) = 0;
};

} // namespace brim
