/*
 * Answers a track search and a video search as JSON, built afresh from the song catalogue on each
 * request. Both handlers load all songs through catalogueSongs and filter them, but differently:
 * trackSearch wants title and artist equal to the ones asked, while videoFeed wants them contained
 * somewhere in the query. Nothing is kept between requests. The fixed dates, counts and ratings
 * make equal requests give equal replies as long as the catalogue and the service address stay the
 * same.
 */
#include "App.h"
#include "Call.h"
#include "GameCatalogue.h"
#include "Service.h"
#include "Services.h"

#include <algorithm>
#include <cctype>

namespace devserver {

namespace {

using json = nlohmann::ordered_json;

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Drops spaces so that an artist's name can serve as a channel name: "The Band" gives "TheBand".
std::string squeezed(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c != ' ')
            out += c;
    return out;
}

// Every song of the made-up catalogue, in catalogue order.
std::vector<json> catalogueSongs(Call& call)
{
    // Without a storage service the catalogue is built with an empty base address instead of
    // failing.
    Service* storage = call.app.service("storage");
    GameCatalogue catalogue(call.app.database(), storage ? storage->url() : std::string());
    std::vector<json> songs;
    for (const auto& genre : catalogue.genres())
        for (auto& song : catalogue.songs(genre["genreId"].get<std::string>()))
            songs.push_back(std::move(song));
    return songs;
}

// The text after `key` up to the next " artist:" or " track:" (or the end).
std::string part(const std::string& query, const std::string& key)
{
    // For "track:Blue Sky artist:The Band" and key "track:", the rest is "Blue Sky artist:The
    // Band" and is cut to "Blue Sky"; with "artist:" nothing follows and "The Band" stays whole.
    // The key is matched with its case. A missing key and an empty value both give "".
    const auto at = query.find(key);
    if (at == std::string::npos)
        return {};
    std::string rest = query.substr(at + key.size());
    // The second cut works on the text already shortened, so whichever marker comes first ends the
    // value. The leading space keeps a marker from matching inside a word.
    for (const char* next : {" artist:", " track:"})
        if (auto end = rest.find(next); end != std::string::npos)
            rest = rest.substr(0, end);
    return rest;
}

// "/search/1/track.json?q=track:TITLE artist:ARTIST": the catalogue's tracks whose title and artist
// equal those given (without case; a missing one matches all), as streaming links.
Reply trackSearch(Call& call)
{
    const std::string query = call.param("q").value_or("");
    const std::string track = lower(part(query, "track:"));
    const std::string artist = lower(part(query, "artist:"));
    json tracks = json::array();
    // With neither part given, both filters below would let every song through, so the search is
    // skipped and the reply has no tracks.
    if (!track.empty() || !artist.empty()) {
        for (const auto& song : catalogueSongs(call)) {
            if (!track.empty() && lower(song["title"].get<std::string>()) != track)
                continue;
            if (!artist.empty() && lower(song["artist"].get<std::string>()) != artist)
                continue;
            json entry;
            entry["name"] = song["title"];
            entry["href"] = "spotify:track:brimble" + song["id"].get<std::string>();
            entry["artists"] = json::array({json {{"name", song["artist"]}}});
            entry["popularity"] = "0.5";
            tracks.push_back(entry);
        }
    }
    json body;
    body["info"] = json {{"num_results", tracks.size()}, {"type", "track"}, {"query", query}};
    body["tracks"] = tracks;
    return Reply::json(body);
}

// Wraps a string as {"$t": value}, the form the feed uses for text. The double braces matter: a
// single pair would build the two-element array ["$t", value].
json text(const std::string& value)
{
    return json {{"$t", value}};
}

// One feed entry of a video of `song`: kind "official" (the artist's channel), "live" or "cover".
json videoEntry(const json& song, const std::string& kind, int index, const std::string& base)
{
    const std::string artist = song["artist"].get<std::string>();
    const std::string title = song["title"].get<std::string>();
    // Kind letter and index keep a song's videos apart: song 101 gives "v101l0" for live, "v101o1"
    // for official and "v101c2" for cover. The other addresses of the entry are built from this
    // id.
    const std::string videoId = "v" + song["id"].get<std::string>() + kind.substr(0, 1) + std::to_string(index);
    // The values of the official video are the defaults, and the two other kinds replace all four.
    // A kind that is neither "live" nor "cover" therefore comes out as official.
    std::string videoTitle = artist + " - " + title + " (Official Video)";
    std::string description = "The official video of " + title + " by " + artist + ".";
    std::string channel = squeezed(artist) + "VEVO";
    std::string views = "1200345";
    if (kind == "live") {
        videoTitle = artist + " - " + title + " (Live at the Old Hall)";
        description = "Filmed live.";
        channel = "ConcertFan" + std::to_string(index);
        views = "45012";
    } else if (kind == "cover") {
        videoTitle = title + " - acoustic cover";
        description = "My cover of " + artist + ".";
        channel = "BedroomSinger";
        views = "310";
    }
    json author;
    author["name"] = text(channel);
    author["uri"] = text(base + "/feeds/api/users/" + channel);
    json entry;
    entry["id"] = text("tag:youtube.com,2008:video:" + videoId);
    entry["published"] = text("2013-05-01T12:30:00.000Z");
    entry["updated"] = text("2013-06-02T08:15:30.000Z");
    entry["category"] = json::array({
        json {{"scheme", "http://schemas.google.com/g/2005#kind"},
            {"term", "http://gdata.youtube.com/schemas/2007#video"}},
        json {
            {"scheme", "http://gdata.youtube.com/schemas/2007/categories.cat"}, {"term", "Music"}, {"label", "Music"}},
        json {{"scheme", "http://gdata.youtube.com/schemas/2007/keywords.cat"}, {"term", lower(artist)}},
    });
    entry["title"] = text(videoTitle);
    entry["content"] = json {{"type", "application/x-shockwave-flash"}, {"src", base + "/v/" + videoId}};
    entry["link"] = json::array({
        json {{"rel", "alternate"}, {"type", "text/html"}, {"href", base + "/watch?v=" + videoId}},
        json {{"rel", "http://gdata.youtube.com/schemas/2007#video.related"}, {"type", "application/atom+xml"},
            {"href", base + "/feeds/api/videos/" + videoId + "/related"}},
    });
    entry["author"] = json::array({author});
    entry["gd$comments"] = json {{"gd$feedLink",
        json {{"rel", "http://gdata.youtube.com/schemas/2007#comments"},
            {"href", base + "/feeds/api/videos/" + videoId + "/comments"}, {"countHint", 12}}}};
    json media;
    media["media$category"] = json::array({json {
        {"$t", "Music"}, {"label", "Music"}, {"scheme", "http://gdata.youtube.com/schemas/2007/categories.cat"}}});
    // The same video in two forms, a player address on this service and an rtsp stream on a
    // placeholder host.
    media["media$content"] = json::array({
        json {{"url", base + "/v/" + videoId}, {"type", "application/x-shockwave-flash"}, {"medium", "video"},
            {"isDefault", "true"}, {"expression", "full"}, {"duration", 215}, {"yt$format", 5}},
        json {{"url", "rtsp://videos.example/" + videoId + "/0/0/0/video.3gp"}, {"type", "video/3gpp"},
            {"medium", "video"}, {"expression", "full"}, {"duration", 215}, {"yt$format", 6}},
    });
    media["media$description"] = json {{"$t", description}, {"type", "plain"}};
    media["media$keywords"] = text(lower(artist) + ", " + lower(title) + ", music");
    media["media$player"]
        = json::array({json {{"url", base + "/watch?v=" + videoId + "&feature=youtube_gdata_player"}}});
    media["media$thumbnail"] = json::array({
        json {{"url", base + "/vi/" + videoId + "/0.jpg"}, {"height", 360}, {"width", 480}, {"time", "00:01:47.500"}},
        json {{"url", base + "/vi/" + videoId + "/default.jpg"}, {"height", 90}, {"width", 120},
            {"time", "00:00:53.750"}},
    });
    media["media$title"] = json {{"$t", videoTitle}, {"type", "plain"}};
    media["yt$duration"] = json {{"seconds", "215"}};
    entry["media$group"] = media;
    entry["gd$rating"] = json {{"average", 4.6}, {"max", 5}, {"min", 1}, {"numRaters", 812},
        {"rel", "http://schemas.google.com/g/2005#overall"}};
    // The view and favourite counts are strings here, while the rating above holds numbers; a
    // client that reads them by type depends on this.
    entry["yt$statistics"] = json {{"favoriteCount", "0"}, {"viewCount", views}};
    return entry;
}

// "/feeds/api/videos?v=2&alt=json&q=...": the videos of the catalogue songs whose artist and
// title both appear in the query (without case): for each, its official video, a live one and a
// cover, paged by start-index and max-results.
Reply videoFeed(Call& call)
{
    // Checked before any catalogue work; a request without both parameters gets a 400.
    if (call.param("v").value_or("") != "2" || call.param("alt").value_or("") != "json")
        return Reply::error(400, "v=2 and alt=json are required");
    // Reads a whole number from the query. A missing parameter goes through the same conversion as
    // the fallback's text; a value that doesn't start with a number or doesn't fit a long throws
    // in stol and also gives the fallback.
    auto number = [&](const char* name, long fallback) {
        try {
            return std::stol(call.param(name).value_or(std::to_string(fallback)));
        } catch (const std::exception&) {
            return fallback;
        }
    };
    // Zero and negative values become 1, so the first index below is never negative.
    const long startIndex = std::max(1L, number("start-index", 1));
    // Held to 0 through 50: 500 becomes 50 and -3 becomes 0. With 0 the page stays empty, though
    // the total is still reported.
    const long maxResults = std::clamp(number("max-results", 25), 0L, 50L);
    const std::string query = lower(call.param("q").value_or(""));
    const std::string base = call.app.service(call.service)->url();
    std::vector<json> entries;
    if (!query.empty()) {
        for (const auto& song : catalogueSongs(call)) {
            // Plain substring tests, so the order of artist and title in the query and any extra
            // words don't matter. Both sides are lowered.
            if (query.find(lower(song["artist"].get<std::string>())) == std::string::npos
                || query.find(lower(song["title"].get<std::string>())) == std::string::npos)
                continue;
            int index = 0;
            // This order is the order in the feed, and index runs 0, 1, 2 along it into the video
            // ids. Reordering the kinds changes the ids as well as the paging.
            for (const char* kind : {"live", "official", "cover"})
                entries.push_back(videoEntry(song, kind, index++, base));
        }
    }
    json feed;
    feed["id"] = text("tag:youtube.com,2008:videos");
    feed["updated"] = text("2013-06-02T08:15:30.000Z");
    feed["category"] = json::array({json {
        {"scheme", "http://schemas.google.com/g/2005#kind"}, {"term", "http://gdata.youtube.com/schemas/2007#video"}}});
    feed["title"] = text("Videos matching: " + call.param("q").value_or(""));
    feed["logo"] = text(base + "/img/logo.gif");
    feed["link"] = json::array({json {{"rel", "alternate"}, {"type", "text/html"}, {"href", base}}});
    feed["author"] = json::array({json {{"name", text("Videos")}, {"uri", text(base)}}});
    feed["generator"] = json {{"$t", "Video data API"}, {"version", "2.1"}, {"uri", base}};
    // Counts all matches before paging, so a client can tell whether more pages follow.
    feed["openSearch$totalResults"] = text(std::to_string(entries.size()));
    feed["openSearch$startIndex"] = text(std::to_string(startIndex));
    feed["openSearch$itemsPerPage"] = text(std::to_string(maxResults));
    json page = json::array();
    // Turns the 1-based start into a 0-based index. With 3 entries, start 3 and at most 10, i
    // begins at 2 and one entry is copied; a start of 4 gives an empty page. The casts keep the
    // comparisons between signed numbers.
    for (long i = startIndex - 1; i < static_cast<long>(entries.size()) && static_cast<long>(page.size()) < maxResults;
         ++i)
        page.push_back(entries[static_cast<size_t>(i)]);
    // An empty page leaves the member out, so clients must test for "entry" before reading it.
    if (!page.empty())
        feed["entry"] = page;
    json body;
    body["version"] = "1.0";
    body["encoding"] = "UTF-8";
    body["feed"] = feed;
    return Reply::json(body);
}

} // namespace

// The "music" service: the music services the client calls directly: the streaming service's
// track search and the video search's feed, both from the catalogue.
void installMusic(Service& service)
{
    // Both routes answer GET only, and their handlers are plain functions that get everything they
    // need from the Call.
    service.routes().add("GET", "/search/1/track.json", trackSearch);
    service.routes().add("GET", "/feeds/api/videos", videoFeed);
}

} // namespace devserver
