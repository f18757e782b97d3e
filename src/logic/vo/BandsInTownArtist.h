/*
 * Reads the text fields of one artist record through the base class's lookup, so a missing or null
 * member comes back as the empty text rather than an error.
 */
#pragma once

#include "logic/vo/BandsInTownAbstractData.h"

namespace brimble {

// One artist of a concert.
class BandsInTownArtist : public BandsInTownAbstractData {
public:
    using BandsInTownAbstractData::BandsInTownAbstractData;

    std::string imageURL() const { return field("image_url"); }
    std::string name() const { return field("name"); }
    std::string mbid() const { return field("mbid"); }
    std::string facebookTourDatesURL() const { return field("facebook_tour_dates_url"); }
    std::string thumbURL() const { return field("thumb_url"); }
};

} // namespace brimble
