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
    // Deciphers `count` blocks one after another from `index`, in place, as that many calls of
    // decrypt would; a run that goes past the end throws as decrypt does for its first short block.
    virtual void decryptBlocks(rt::ByteArray& data, std::size_t index, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
            decrypt(data, index + i * getBlockSize());
    }
};

} // namespace brim
