#pragma once

#include "runtime/values/Value.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brimble {

// Files items under letter groups by the first character of their index text and sorts each
// group by the lower-cased text in UTF-16 code-unit order, items of equal text in their given
// order. The places are the groups in order, then one for the items no group takes (`otherKey`);
// two places of one key share their items. Scratch space is kept from one filing to the next.
class NameFiling {
public:
    // Each group is a text (its letters and key) or an object with `data` (letters) and `label`
    // (key). An item goes to the first group whose upper-cased letters contain its upper-cased
    // initial; an empty text's initial is in every group.
    void file(const std::vector<rt::Value>& items, const rt::Array::Items& groups,
        const std::function<std::string(const rt::Value&)>& indexOf, std::string_view otherKey);

    std::size_t places() const { return _keys.size(); }
    const std::string& key(std::size_t place) const { return _keys[place]; }
    // The place's items are itemAt(first) to itemAt(last - 1), indexes into the filed list.
    std::pair<std::size_t, std::size_t> rangeOf(std::size_t place) const
    {
        const std::size_t bucket = _bucketOf[place];
        return {_bucketStart[bucket], _bucketStart[bucket + 1]};
    }
    std::size_t itemAt(std::size_t position) const { return _byName[position].item; }

private:
    std::size_t placeOfInitial(std::string_view initial) const;

    std::vector<std::string> _keys;
    std::vector<std::string> _letters;
    std::vector<std::size_t> _bucketOf;
    std::vector<std::size_t> _bucketStart;
    // Each item's bucket, and its lower-cased text in _names.
    struct Filed {
        std::size_t bucket;
        std::size_t nameAt;
        std::size_t nameLength;
    };
    std::vector<Filed> _filed;
    std::string _names;
    // An item's text for sorting: its first eight bytes as one number, then the rest.
    struct Sorted {
        std::uint64_t prefix;
        std::string_view name;
        std::size_t item;
    };
    std::vector<Sorted> _byName;
};

} // namespace brimble
