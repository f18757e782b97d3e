#pragma once

#include "logic/vo/BandsInTownAbstractData.h"
#include "logic/vo/BandsInTownArtist.h"

#include <memory>

namespace brimble {

// A cursor over a concert's artists; anything but a list reads as no artist.
class BandsInTownArtistIterator : public BandsInTownAbstractData {
public:
    explicit BandsInTownArtistIterator(const rt::Value& data)
        : BandsInTownAbstractData(data.isArray() ? data : rt::Value::newArray())
    {
    }

    virtual double count() const { return static_cast<double>(_data.asArray()->length()); }
    virtual std::shared_ptr<BandsInTownArtist> next() { return getAt(++_feedPointer); }
    virtual std::shared_ptr<BandsInTownArtist> first() { return getAt(_feedPointer = 0); }
    virtual std::shared_ptr<BandsInTownArtist> last() { return getAt(_feedPointer = count() - 1); }
    // Does not move the cursor; none outside the list.
    virtual std::shared_ptr<BandsInTownArtist> getAt(double pos) const
    {
        if (!(pos >= 0 && pos < count()))
            return nullptr;
        return std::make_shared<BandsInTownArtist>(_data.asArray()->at(static_cast<std::size_t>(pos)));
    }

private:
    double _feedPointer {-1};
};

} // namespace brimble
