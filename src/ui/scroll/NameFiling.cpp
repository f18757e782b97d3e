#include "ui/scroll/NameFiling.h"

#include "runtime/values/Text.h"

#include <algorithm>
#include <array>

namespace brimble {

namespace {

// The original compares by UTF-16 code units. Byte order agrees with that up to the first
// difference unless both differing bytes belong to non-ASCII characters.
bool nameBefore(std::string_view a, std::string_view b)
{
    auto [x, y] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (y == b.end())
        return false;
    if (x == a.end())
        return true;
    const auto ca = static_cast<unsigned char>(*x);
    const auto cb = static_cast<unsigned char>(*y);
    if (ca < 0x80 || cb < 0x80)
        return ca < cb;
    return rt::compareUtf16(a, b) < 0;
}

// The first eight bytes, the first in the highest place and zeros past the end: two prefixes that
// differ are in the texts' byte order.
std::uint64_t prefixOf(std::string_view name)
{
    std::uint64_t prefix = 0;
    for (std::size_t k = 0; k < 8; ++k)
        prefix = (prefix << 8) | (k < name.size() ? static_cast<unsigned char>(name[k]) : 0u);
    return prefix;
}

// Appends the lower-cased text; says whether it holds a character beyond the BMP.
bool appendLowerCase(std::string& out, std::string_view s)
{
    const std::size_t at = out.size();
    out.resize(at + s.size());
    char* to = out.data() + at;
    for (char c : s) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            out.resize(at);
            out += rt::toLowerCase(s);
            return std::any_of(out.begin() + static_cast<std::ptrdiff_t>(at), out.end(),
                [](char b) { return static_cast<unsigned char>(b) >= 0xF0; });
        }
        *to++ = c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
    }
    return false;
}

} // namespace

std::size_t NameFiling::placeOfInitial(std::string_view initial) const
{
    for (std::size_t p = 0; p < _letters.size(); ++p) {
        if (_letters[p].find(initial) != std::string::npos)
            return p;
    }
    return _keys.size() - 1;
}

void NameFiling::file(const std::vector<rt::Value>& items, const rt::Array::Items& groups,
    const std::function<std::string(const rt::Value&)>& indexOf, std::string_view otherKey)
{
    _keys.clear();
    _letters.clear();
    for (const rt::Value& group : groups) {
        const bool labelled = group.isObject();
        _letters.push_back(rt::toUpperCase((labelled ? group.get("data") : group).toString()));
        _keys.push_back((labelled ? group.get("label") : group).toString());
    }
    _keys.emplace_back(otherKey);
    const std::size_t places = _keys.size();
    _bucketOf.resize(places);
    for (std::size_t p = 0; p < places; ++p)
        _bucketOf[p] = static_cast<std::size_t>(std::find(_keys.begin(), _keys.end(), _keys[p]) - _keys.begin());

    // An ASCII initial's place, looked for once per filing.
    constexpr std::size_t UNKNOWN = static_cast<std::size_t>(-1);
    std::array<std::size_t, 128> asciiPlace;
    asciiPlace.fill(UNKNOWN);
    std::vector<std::pair<std::string, std::size_t>> otherPlaces;
    _filed.resize(items.size());
    _names.clear();
    // Without characters beyond the BMP (lead bytes 0xF0 and up) byte order is code-unit order.
    bool beyondBmp = false;
    _bucketStart.assign(places + 1, 0);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string index = indexOf ? indexOf(items[i]) : std::string();
        std::size_t place;
        if (index.empty()) {
            place = groups.empty() ? places - 1 : 0;
        } else if (const auto first = static_cast<unsigned char>(index.front()); first < 0x80) {
            std::size_t& known = asciiPlace[first];
            if (known == UNKNOWN) {
                const char upper = static_cast<char>(first >= 'a' && first <= 'z' ? first - ('a' - 'A') : first);
                known = placeOfInitial(std::string_view(&upper, 1));
            }
            place = known;
        } else {
            // The initial depends on the first character's bytes only (at most four).
            const std::size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
            const std::string_view bytes = std::string_view(index).substr(0, length);
            auto known
                = std::find_if(otherPlaces.begin(), otherPlaces.end(), [&](const auto& p) { return p.first == bytes; });
            if (known == otherPlaces.end()) {
                otherPlaces.emplace_back(bytes, placeOfInitial(rt::toUpperCase(rt::utf16CharAt(index, 0))));
                known = otherPlaces.end() - 1;
            }
            place = known->second;
        }
        const std::size_t at = _names.size();
        beyondBmp = appendLowerCase(_names, index) || beyondBmp;
        _filed[i] = {_bucketOf[place], at, _names.size() - at};
        ++_bucketStart[_filed[i].bucket + 1];
    }
    for (std::size_t b = 0; b < places; ++b)
        _bucketStart[b + 1] += _bucketStart[b];

    // By bucket, then each bucket sorted; equal texts keep their given order, so the item's index
    // decides last and no stable sort (and its buffer) is needed.
    _byName.resize(items.size());
    std::vector<std::size_t> next(_bucketStart.begin(), _bucketStart.end() - 1);
    const std::string_view names = _names;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string_view name = names.substr(_filed[i].nameAt, _filed[i].nameLength);
        _byName[next[_filed[i].bucket]++] = {prefixOf(name), name, i};
    }
    for (std::size_t b = 0; b < places; ++b) {
        auto from = _byName.begin() + static_cast<std::ptrdiff_t>(_bucketStart[b]);
        auto to = _byName.begin() + static_cast<std::ptrdiff_t>(_bucketStart[b + 1]);
        if (!beyondBmp) {
            std::sort(from, to, [](const Sorted& x, const Sorted& y) {
                if (x.prefix != y.prefix)
                    return x.prefix < y.prefix;
                const int order = x.name.compare(y.name);
                return order != 0 ? order < 0 : x.item < y.item;
            });
        } else {
            std::sort(from, to, [](const Sorted& x, const Sorted& y) {
                if (nameBefore(x.name, y.name))
                    return true;
                return !nameBefore(y.name, x.name) && x.item < y.item;
            });
        }
    }
}

} // namespace brimble
