#pragma once

#include "brimsdk/services/realtime/IPad.h"

namespace brim {

// PKCS#5 padding: n bytes of the value n fill the last block, a whole block of them when the
// message already ends on a block.
class PKCS5 : public IPad {
public:
    explicit PKCS5(std::size_t blockSize = 0)
        : _blockSize(blockSize)
    {
    }

    void setBlockSize(std::size_t blockSize) override { _blockSize = blockSize; }
    void unpad(rt::ByteArray& a) override;

private:
    std::size_t _blockSize {0};
};

} // namespace brim
