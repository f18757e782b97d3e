/*
 * Holds a number and the text fields that show it, and writes to all of them when the number
 * changes or a field joins.
 */
#include "ui/popups/header/PlainCounter.h"

#include "runtime/display/TextField.h"

#include <algorithm>
#include <string>

namespace brimble {

void PlainCounter::set(int value)
{
    // Counted before the comparison: from 0, pushing 5, 5 and 7 counts three but writes twice.
    ++_pushes;
    if (value == _value)
        return;
    _value = value;
    write();
}

void PlainCounter::add(const std::shared_ptr<rt::TextField>& field)
{
    if (!field)
        return;
    if (!_fields)
        _fields.emplace();
    _fields->push_back(field);
    write();
}

void PlainCounter::remove(const std::shared_ptr<rt::TextField>& field, bool createList)
{
    if (!_fields) {
        if (!createList)
            return;
        // The new list is empty, so the search finds nothing and count() stays 0.
        _fields.emplace();
    }
    auto it = std::find(_fields->begin(), _fields->end(), field);
    if (it != _fields->end())
        _fields->erase(it);
}

void PlainCounter::reset()
{
    _value = 0;
    _pushes = 0;
    _fields.reset();
}

void PlainCounter::write() const
{
    if (!_fields)
        return;
    for (const auto& field : *_fields)
        field->setText(std::to_string(_value));
}

} // namespace brimble
