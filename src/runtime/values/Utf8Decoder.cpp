#include "runtime/values/Utf8Decoder.h"

#include <cstring>

namespace rt {

namespace {

constexpr std::string_view REPLACEMENT = "\xEF\xBF\xBD";

// Length of the sequence a lead byte starts; 0 for a byte that cannot start one.
std::size_t sequenceLength(std::uint8_t b)
{
    if (b < 0x80)
        return 1;
    if (b >= 0xC2 && b <= 0xDF)
        return 2;
    if (b >= 0xE0 && b <= 0xEF)
        return 3;
    if (b >= 0xF0 && b <= 0xF4)
        return 4;
    return 0;
}

// Whether `b` may follow `lead` as the second byte (the tighter ranges of RFC 3629).
bool validSecond(std::uint8_t lead, std::uint8_t b)
{
    switch (lead) {
    case 0xE0:
        return b >= 0xA0 && b <= 0xBF;
    case 0xED:
        return b >= 0x80 && b <= 0x9F;
    case 0xF0:
        return b >= 0x90 && b <= 0xBF;
    case 0xF4:
        return b >= 0x80 && b <= 0x8F;
    default:
        return b >= 0x80 && b <= 0xBF;
    }
}

// How many bytes of `p[0..n)` form a valid prefix of one sequence (n < full length), or
// the full length when complete; 0 when ill-formed, with `bad` set to the length of the
// ill-formed start, which becomes one U+FFFD.
std::size_t checkSequence(const std::uint8_t* p, std::size_t n, std::size_t full, std::size_t* bad = nullptr)
{
    for (std::size_t i = 1; i < full; ++i) {
        if (i >= n)
            return i;
        bool ok = i == 1 ? validSecond(p[0], p[1]) : (p[i] >= 0x80 && p[i] <= 0xBF);
        if (!ok) {
            if (bad)
                *bad = i;
            return 0;
        }
    }
    return full;
}

} // namespace

void Utf8Decoder::decode(const std::uint8_t* bytes, std::size_t size, std::string& out)
{
    std::size_t i = 0;
    // Finish a character that the previous piece cut.
    while (_pendingSize > 0 && i < size) {
        std::size_t full = sequenceLength(_pending[0]);
        if (_pendingSize >= sizeof(_pending) || full <= _pendingSize) {
            _pendingSize = 0; // cannot happen: only a cut character waits here
            break;
        }
        _pending[_pendingSize++] = bytes[i++];
        std::size_t ok = checkSequence(_pending, _pendingSize, full);
        if (ok == 0) {
            // The byte just taken did not continue the character: the cut character is
            // ill-formed, and the byte is read again as a fresh start.
            out += REPLACEMENT;
            _invalid = true;
            _pendingSize = 0;
            --i;
        } else if (ok == full && _pendingSize == full) {
            out.append(reinterpret_cast<const char*>(_pending), full);
            _pendingSize = 0;
        }
    }
    while (i < size) {
        std::uint8_t b = bytes[i];
        if (b < 0x80) {
            std::size_t start = i;
            while (i < size && bytes[i] < 0x80)
                ++i;
            out.append(reinterpret_cast<const char*>(bytes + start), i - start);
            continue;
        }
        std::size_t full = sequenceLength(b);
        if (full == 0) {
            out += REPLACEMENT;
            _invalid = true;
            ++i;
            continue;
        }
        std::size_t left = size - i;
        std::size_t bad = 1;
        std::size_t ok = checkSequence(bytes + i, left, full, &bad);
        if (ok == full) {
            out.append(reinterpret_cast<const char*>(bytes + i), full);
            i += full;
        } else if (ok > 0 && ok == left && left < sizeof(_pending)) {
            // Cut at the end of this piece: keep it for the next.
            std::memcpy(_pending, bytes + i, left);
            _pendingSize = left;
            i = size;
        } else {
            out += REPLACEMENT;
            _invalid = true;
            i += bad;
        }
    }
}

void Utf8Decoder::finish(std::string& out)
{
    if (_pendingSize > 0) {
        out += REPLACEMENT;
        _invalid = true;
        _pendingSize = 0;
    }
}

bool Utf8Decoder::isValid(std::string_view bytes)
{
    Utf8Decoder d;
    std::string sink;
    d.decode(bytes, sink);
    d.finish(sink);
    return !d.sawInvalid();
}

} // namespace rt
