#pragma once

namespace rt {
class ByteArray;
}

namespace brim {

// Something that turns a whole byte buffer back into its plain bytes, in place. The channel only
// receives, so only this direction exists.
class ICipher {
public:
    virtual ~ICipher() = default;
    // Throws rt::Error when the buffer is no valid ciphertext.
    virtual void decrypt(rt::ByteArray& src) = 0;
};

} // namespace brim
