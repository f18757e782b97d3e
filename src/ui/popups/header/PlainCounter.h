#pragma once

#include <memory>
#include <optional>
#include <vector>

namespace rt {
class TextField;
}

namespace brimble {

// The registry of a counter shown in plain decimal in text fields: the value and the fields, the
// list made when first needed.
class PlainCounter {
public:
    int value() const { return _value; }
    // Stores a changed value and rewrites every field; an equal value touches nothing.
    void set(int value);
    // How many values were pushed since the last reset, equal ones included.
    int pushes() const { return _pushes; }
    int count() const { return _fields ? static_cast<int>(_fields->size()) : 0; }
    // Appends a field and rewrites every field; a missing one is not stored.
    void add(const std::shared_ptr<rt::TextField>& field);
    // Removes the first occurrence; `createList` makes the list when there is none yet.
    void remove(const std::shared_ptr<rt::TextField>& field, bool createList);
    void reset();

private:
    void write() const;

    int _value {0};
    int _pushes {0};
    std::optional<std::vector<std::shared_ptr<rt::TextField>>> _fields;
};

} // namespace brimble
