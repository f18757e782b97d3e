#pragma once

// Stand-in of one concert of the concert lookup until the music services build it: a read-only view
// of the event object of the game server's concert reply ("title", "datetime", "ticket_url",
// "venue", "artists").

#include "runtime/values/Value.h"

#include <cstdio>
#include <string>
#include <vector>

namespace brimble {

class BandsInTownVenue {
public:
    explicit BandsInTownVenue(rt::Value data) : _data(std::move(data)) { }
    std::string name() const { return text("name"); }
    std::string city() const { return text("city"); }
    std::string region() const { return text("region"); }
    std::string country() const { return text("country"); }

private:
    std::string text(const char* key) const
    {
        rt::Value v = _data.isObject() ? _data.get(key) : rt::Value();
        return v.isUndefined() || v.isNull() ? std::string() : v.toString();
    }
    rt::Value _data;
};

class BandsInTownArtist {
public:
    explicit BandsInTownArtist(rt::Value data) : _data(std::move(data)) { }
    std::string name() const
    {
        rt::Value v = _data.isObject() ? _data.get("name") : rt::Value();
        return v.isUndefined() || v.isNull() ? std::string() : v.toString();
    }

private:
    rt::Value _data;
};

class BandsInTownEventData {
public:
    explicit BandsInTownEventData(rt::Value data) : _data(std::move(data)) { }

    // The event object as the reply gave it; the venue popup reads its "venue".
    const rt::Value& data() const { return _data; }

    std::string title() const { return text("title"); }
    std::string ticketURL() const { return text("ticket_url"); }
    BandsInTownVenue venue() const { return BandsInTownVenue(_data.isObject() ? _data.get("venue") : rt::Value()); }
    std::vector<BandsInTownArtist> artists() const
    {
        std::vector<BandsInTownArtist> out;
        rt::Value list = _data.isObject() ? _data.get("artists") : rt::Value();
        if (list.isArray())
            for (const auto& a : list.asArray()->items)
                out.emplace_back(a);
        return out;
    }
    // The local "YYYY-MM-DDTHH:MM:SS" date in the one pattern the pages show, "MMMM dd, h:mm a";
    // a date that does not read so is shown raw.
    std::string getDatetime(const std::string& format) const
    {
        std::string raw = text("datetime");
        int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
        if (format != "MMMM dd, h:mm a"
            || std::sscanf(raw.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d", &y, &mo, &d, &h, &mi, &s) != 6 || mo < 1 || mo > 12)
            return raw;
        static const char* months[] = {"January", "February", "March", "April", "May", "June", "July", "August",
            "September", "October", "November", "December"};
        char out[64];
        std::snprintf(out, sizeof out, "%s %02d, %d:%02d %s", months[mo - 1], d, h % 12 == 0 ? 12 : h % 12, mi,
            h < 12 ? "AM" : "PM");
        return out;
    }

private:
    std::string text(const char* key) const
    {
        rt::Value v = _data.isObject() ? _data.get(key) : rt::Value();
        return v.isUndefined() || v.isNull() ? std::string() : v.toString();
    }
    rt::Value _data;
};

} // namespace brimble
