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
    // The blocks go through the key in one run; each is then XORed with the ciphertext before it,
    // kept aside, so that the chain costs a copy and not a call per byte.
    const std::vector<std::uint8_t> cipherText = src.bytes();
    _key->decryptBlocks(src, 0, cipherText.size() / _blockSize);
    std::vector<std::uint8_t> plain = src.bytes();
    for (std::size_t j = 0; j < plain.size(); ++j)
        plain[j] ^= j < _blockSize ? _iv[j] : cipherText[j - _blockSize];
    const std::size_t position = src.position();
    src.setPosition(0);
    src.writeRaw(plain.data(), plain.size());
    src.setPosition(position);
    _padding->unpad(src);
}

} // namespace brim
