#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rt {

// UTF-8 text arriving in pieces: a character cut by a piece boundary is kept until the rest
// arrives. Ill-formed bytes (overlong forms, surrogates, values past U+10FFFF, stray
// continuation bytes) come out as U+FFFD and are remembered, so that a caller can refuse
// the whole text.
class Utf8Decoder {
public:
    void decode(const std::uint8_t* bytes, std::size_t size, std::string& out);
    void decode(std::string_view bytes, std::string& out)
    {
        decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), out);
    }
    // The text has ended: a character still incomplete is ill-formed.
    void finish(std::string& out);
    bool sawInvalid() const { return _invalid; }
    // Bytes of a character still waiting for the rest.
    bool pending() const { return _pendingSize > 0; }
    void reset() { *this = Utf8Decoder(); }

    static bool isValid(std::string_view bytes);

private:
    std::uint8_t _pending[4] {};
    std::size_t _pendingSize {0};
    bool _invalid {false};
};

} // namespace rt
