#pragma once

#include "logic/vo/BandsInTownAbstractData.h"
#include "logic/vo/BandsInTownArtistIterator.h"
#include "logic/vo/BandsInTownVenue.h"

#include <memory>
#include <optional>
#include <string>

namespace brimble {

// One concert of the game server's concert reply. Every read builds its result anew.
class BandsInTownEventData : public BandsInTownAbstractData {
public:
    using BandsInTownAbstractData::BandsInTownAbstractData;

    std::shared_ptr<BandsInTownArtistIterator> artists() const
    {
        // A record that is no object passes on undefined, which the iterator turns into an empty
        // list. Each call starts a new cursor before the first artist, so keep the returned one
        // while stepping with next().
        return std::make_shared<BandsInTownArtistIterator>(_data.isObject() ? _data.get("artists") : rt::Value());
    }
    std::string formattedDatetime() const { return field("formatted_datetime"); }
    std::string ticketType() const { return field("ticket_type"); }
    std::string formattedLocation() const { return field("formatted_location"); }
    std::string title() const { return field("title"); }
    std::string facebookShareURL() const { return field("facebook_share_url"); }
    std::string ticketStatus() const { return field("ticket_status"); }
    std::string id() const { return field("id"); }
    std::string description() const { return field("description"); }
    // A concert without a venue object has one with empty fields.
    std::shared_ptr<BandsInTownVenue> venue() const
    {
        const rt::Value venue = _data.isObject() ? _data.get("venue") : rt::Value();
        return std::make_shared<BandsInTownVenue>(venue.isObject() ? venue : rt::Value::newObject());
    }
    std::string facebook_RSVP_URL() const { return field("facebook_rsvp_url"); }
    std::string getOnSaleDateTime(const std::optional<std::string>& format = std::nullopt) const
    {
        // A missing date reads as the empty text, which holds no date and so comes back empty
        // under any pattern.
        return formatted(field("on_sale_datetime"), format);
    }
    std::string getDatetime(const std::optional<std::string>& format = std::nullopt) const
    {
        return formatted(field("datetime"), format);
    }
    std::string ticketURL() const { return field("ticket_url"); }
};

} // namespace brimble
