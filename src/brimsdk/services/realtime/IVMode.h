#pragma once

#include "brimsdk/services/realtime/IMode.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace brim {

class IPad;
class ISymmetricKey;

// A block mode that starts its chain from an initialisation vector. It holds the key, the padding
// (told the key's block size) and the vector.
class IVMode : public IMode {
public:
    IVMode(std::shared_ptr<ISymmetricKey> key, std::shared_ptr<IPad> padding);

    const std::vector<std::uint8_t>& IV() const { return _iv; }
    void setIV(std::vector<std::uint8_t> iv) { _iv = std::move(iv); }

protected:
    std::shared_ptr<ISymmetricKey> _key;
    std::shared_ptr<IPad> _padding;
    std::size_t _blockSize {0};
    std::vector<std::uint8_t> _iv;
};

} // namespace brim
