#pragma once

#include "runtime/values/Value.h"

#include <memory>

namespace brimble {

// The cursor of the feed's iterators: a pointer that first(), last(), next() and previous() move
// without clamping, each handing out the record at the new position (none outside the array).
template<typename Record> class FeedIterator {
public:
    explicit FeedIterator(const rt::Value& data)
        : _data(data.isArray() ? data : rt::Value::null())
    {
    }
    virtual ~FeedIterator() = default;

    double count() const { return _data.isArray() ? static_cast<double>(_data.asArray()->length()) : 0; }
    std::shared_ptr<Record> getAt(double pos) const
    {
        if (!(pos >= 0 && pos < count()))
            return nullptr;
        return std::make_shared<Record>(_data.asArray()->at(static_cast<std::size_t>(pos)));
    }
    std::shared_ptr<Record> next() { return getAt(++_feedPointer); }
    std::shared_ptr<Record> previous() { return getAt(--_feedPointer); }
    std::shared_ptr<Record> first() { return getAt(_feedPointer = 0); }
    std::shared_ptr<Record> last() { return getAt(_feedPointer = count() - 1); }

protected:
    rt::Value _data;
    double _feedPointer {-1};
};

} // namespace brimble
