#pragma once

#include "brimsdk/services/realtime/IVMode.h"

namespace brim {

// Cipher-block chaining: each deciphered block is XORed with the ciphertext block before it (the
// initialisation vector for the first), then the padding comes off.
class CBCMode : public IVMode {
public:
    using IVMode::IVMode;

    // Throws rt::Error for a buffer that is not whole blocks, a vector of another size than a
    // block, or bad padding.
    void decrypt(rt::ByteArray& src) override;
};

} // namespace brim
