#pragma once

#include "brimsdk/services/realtime/ISymmetricKey.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace brim {

// AES under a key of 16, 24 or 32 bytes (a 32-byte key gives the 14 rounds of AES-256). The key
// schedule and the round tables are OpenSSL's: its EVP cipher expands the key once when this
// object is built and runs each block through its own tables.
class AESKey : public ISymmetricKey {
public:
    // Throws rt::Error for a key of another length.
    explicit AESKey(const std::vector<std::uint8_t>& key);
    ~AESKey() override;
    AESKey(const AESKey&) = delete;
    AESKey& operator=(const AESKey&) = delete;

    std::size_t getBlockSize() const override { return 16; }
    // Throws rt::Error when fewer than 16 bytes stand at `index`.
    void decrypt(rt::ByteArray& block, std::size_t index) override;
    // One pass of the cipher over all the blocks.
    void decryptBlocks(rt::ByteArray& data, std::size_t index, std::size_t count) override;

private:
    struct Context;
    std::unique_ptr<Context> _context;
};

} // namespace brim
