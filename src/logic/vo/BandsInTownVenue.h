#pragma once

#include "logic/vo/BandsInTownAbstractData.h"

namespace brimble {

// A concert's venue; every field is text, the empty text when missing.
class BandsInTownVenue : public BandsInTownAbstractData {
public:
    using BandsInTownAbstractData::BandsInTownAbstractData;

    std::string city() const { return field("city"); }
    std::string name() const { return field("name"); }
    std::string latitude() const { return field("latitude"); }
    std::string region() const { return field("region"); }
    std::string country() const { return field("country"); }
    std::string longitude() const { return field("longitude"); }
};

} // namespace brimble
