#include "brimsdk/services/realtime/CBCMode.h"

#include "brimsdk/services/realtime/IPad.h"
#include "brimsdk/services/realtime/ISymmetricKey.h"
#include "runtime/values/ByteArray.h"
#include "runtime/values/Error.h"

namespace brim {

void CBCMode::decrypt(rt::ByteArray& src)
{
    if (_iv.size() != _blockSize)
        throw rt::Error("CBCMode: the initialisation vector is not one block");
    // A short last block is no ciphertext: the padding's length check names it.
    if (src.length() % _blockSize != 0) {
        _padding->unpad(src);
        return;
    }
    std::vector<std::uint8_t> chain = _iv;
    std::vector<std::uint8_t> cipherBlock(_blockSize);
    for (std::size_t i = 0; i < src.length(); i += _blockSize) {
        for (std::size_t j = 0; j < _blockSize; ++j)
            cipherBlock[j] = src.at(i + j);
        _key->decrypt(src, i);
        for (std::size_t j = 0; j < _blockSize; ++j)
            src.setAt(i + j, static_cast<std::uint8_t>(src.at(i + j) ^ chain[j]));
        chain.swap(cipherBlock);
    }
    _padding->unpad(src);
}

} // namespace brim
