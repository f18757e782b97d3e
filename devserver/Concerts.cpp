/*
 * Keeps one concert event per artist as JSON text in a table of the database it is given. An event
 * is written as the built-in default with the caller's changes laid over it, and read back by
 * parsing the stored text. Nothing is cached in the object, so several short-lived Concerts on the
 * same database see the same events.
 */
#include "Concerts.h"

#include "Database.h"

namespace devserver {

using json = nlohmann::ordered_json;

// Creates the table on first use; on a database that already has it the statement does nothing.
// The database is held by reference and must outlive this object.
Concerts::Concerts(Database& database)
    : _db(database)
{
    _db.exec("CREATE TABLE IF NOT EXISTS concerts (artist TEXT PRIMARY KEY, event TEXT NOT NULL)");
}

json Concerts::defaultEvent(const std::string& artist)
{
    json venue;
    venue["name"] = "The Old Hall";
    venue["city"] = "Paris";
    venue["region"] = "";
    venue["country"] = "France";
    // Coordinates are texts, not numbers, in this vocabulary.
    venue["latitude"] = "48.8566";
    venue["longitude"] = "2.3522";
    json performer;
    performer["name"] = artist;
    performer["mbid"] = "";
    performer["image_url"] = "https://concerts.example/images/artist.jpg";
    performer["thumb_url"] = "https://concerts.example/images/artist-thumb.jpg";
    performer["facebook_tour_dates_url"] = "https://concerts.example/tour";
    json event;
    event["id"] = "1001";
    event["title"] = artist + " @ The Old Hall in Paris, France";
    event["datetime"] = "2014-07-04T20:00:00";
    event["formatted_datetime"] = "Friday, July 4, 2014 at 8:00pm";
    event["formatted_location"] = "Paris, France";
    event["ticket_url"] = "https://concerts.example/event/1001/buy_tickets";
    event["ticket_type"] = "Tickets";
    event["ticket_status"] = "available";
    event["on_sale_datetime"] = "2014-05-01T10:00:00";
    event["facebook_rsvp_url"] = "https://concerts.example/event/1001";
    event["facebook_share_url"] = "https://concerts.example/event/1001/share";
    event["description"] = json {{"$t", "An evening with " + artist}};
    event["artists"] = json::array({performer});
    event["venue"] = venue;
    return event;
}

// Parsed into ordered JSON, so the members come back in the order they were stored.
std::optional<json> Concerts::event(const std::string& artist)
{
    auto rows = _db.query("SELECT event FROM concerts WHERE artist = ?", nlohmann::json::array({artist}));
    if (rows.empty())
        return std::nullopt;
    return json::parse(rows.front()["event"].get<std::string>());
}

// Starts from the default, not from the stored event, so changes don't add up over calls: setting
// a title and later just a ticket status brings the default title back. The merge is one level
// deep, so a "venue" in the changes replaces the whole venue.
json Concerts::set(const std::string& artist, const nlohmann::json& changes)
{
    json event = defaultEvent(artist);
    for (const auto& [key, value] : changes.items()) {
        if (value.is_null())
            event.erase(key);
        else
            event[key] = value;
    }
    // The artist is the primary key, so a second event for the same artist overwrites the first.
    _db.run("INSERT INTO concerts (artist, event) VALUES (?, ?) ON CONFLICT (artist) DO UPDATE SET event = "
            "excluded.event",
        nlohmann::json::array({artist, event.dump()}));
    return event;
}

void Concerts::remove(const std::string& artist)
{
    _db.run("DELETE FROM concerts WHERE artist = ?", nlohmann::json::array({artist}));
}

void Concerts::clear()
{
    _db.run("DELETE FROM concerts");
}

} // namespace devserver
