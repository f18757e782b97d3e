#pragma once

#include <cstddef>

namespace rt {
class ByteArray;
}

namespace brim {

// A block cipher under one key, working on one block of a buffer at a time.
class ISymmetricKey {
public:
    virtual ~ISymmetricKey() = default;
    virtual std::size_t getBlockSize() const = 0;
    // Deciphers the block that starts at `index` of `block`, in place.
    virtual void decrypt(rt::ByteArray& block, std::size_t index) = 0;
};

} // namespace brim
