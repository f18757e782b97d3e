/*
 * Turns an artist and a track into one search request, scores the videos of the reply and hands
 * them out best first. start() sends the query; success leads through onCallFinished to
 * processResults, which fills the match list before COMPLETE goes out. A failed call goes out as
 * FAILED and builds no list. getNextVideo walks the list and gives nothing until it exists.
 */
#include "music/youtube/MusicVideoSearch.h"

#include "runtime/loop/Capabilities.h"
#include "runtime/values/RegExp.h"
#include "runtime/values/Text.h"

namespace brimble {

namespace {

std::string encoded(const std::string& text)
{
    // A plus sign in the text itself is already "%2B" here, so it can't be confused with one that
    // stands for a space.
    return rt::replaceAll(rt::encodeURIComponent(text), "%20", "+");
}

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

std::string MusicVideoSearch::queryText(const std::string& artist, const std::string& track)
{
    return encoded(artist) + "+" + encoded(track);
}

std::string MusicVideoSearch::region()
{
    const std::string& locale = rt::Capabilities::localeId();
    const auto dash = locale.find_first_of("-_");
    // "en_US" gives "US"; a locale with no separator gives an empty region, which start() still
    // sends as an empty restriction.
    return dash == std::string::npos ? std::string() : locale.substr(dash + 1);
}

void MusicVideoSearch::start()
{
    YouTubeVideoSearchAPICall::Query query;
    query.search = queryText(_artist, _track);
    query.orderBy = "relevance";
    query.safeSearch = "none";
    query.localeRestriction = region();
    query.startIndex = 1;
    query.maxResults = 10;
    _call = std::make_shared<YouTubeVideoSearchAPICall>(query);
    // The search owns the call, and the call holds these listeners: a shared pointer in them would
    // form a cycle and keep both alive. The search must itself be held by a shared_ptr, or this
    // pointer is empty and the reply is dropped.
    std::weak_ptr<MusicVideoSearch> self = weak_from_this();
    _call->addEventListener(YouTubeVideoSearchAPICall::ON_CALL_FINISHED, [self](rt::Event&) {
        if (auto search = self.lock())
            search->onCallFinished();
    });
    _call->addEventListener(YouTubeVideoSearchAPICall::ON_CALL_FAILED, [self](rt::Event&) {
        if (auto search = self.lock())
            search->onCallFailed();
    });
    _call->attempt();
}

std::shared_ptr<VideoData> MusicVideoSearch::getNextVideo()
{
    if (!_matches)
        return nullptr;
    // The index starts at -1, so the first call reads entry 0. A call made before the list exists
    // returns above and uses up no entry.
    ++_index;
    return _matches->getAt(_index);
}

void MusicVideoSearch::onCallFinished()
{
    processResults(_call ? _call->results() : nullptr);
}

void MusicVideoSearch::onCallFailed()
{
    dispatchEvent(std::make_shared<rt::Event>(FAILED));
}

std::string MusicVideoSearch::createRegExpMatchingUpperAndLowerCases(const std::string& str)
{
    std::string out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t space = str.find(' ', start);
        std::string piece = str.substr(start, space == std::string::npos ? std::string::npos : space - start);
        // An escaped word such as "\(Remix\)" starts with a backslash and gets no case group. For
        // letters, bit 0x20 is the whole difference between the cases: D is 0x44, d is 0x64.
        if (!piece.empty() && isAsciiLetter(piece[0])) {
            const char lower = static_cast<char>(piece[0] | 0x20);
            const char upper = static_cast<char>(piece[0] & ~0x20);
            piece = std::string("(") + lower + "|" + upper + ")" + piece.substr(1);
        }
        out += piece;
        if (space == std::string::npos)
            return out;
        out += ' ';
        start = space + 1;
    }
}

std::string MusicVideoSearch::prepareForRegExp(const std::string& str)
{
    // Names are matched literally: every character of pattern syntax is escaped.
    return createRegExpMatchingUpperAndLowerCases(rt::RegExp::escape(str));
}

bool MusicVideoSearch::validate(const std::string& text, const std::string& pattern)
{
    return rt::RegExp(pattern).test(text);
}

int MusicVideoSearch::score(VideoData& video, const std::string& artist, const std::string& track)
{
    auto media = video.media();
    const std::string title = media->title();
    const std::string description = media->description();
    auto author = video.authors()->first();
    const std::string user = author ? author->username() : std::string();

    const std::string artistPattern = prepareForRegExp(artist);
    const std::string trackPattern = prepareForRegExp(track);
    // Spaces are dropped but case is kept: "The Night Owls" looks for "TheNightOwlsVEVO", which
    // "thenightowlsvevo" doesn't match.
    const std::string channelPattern = rt::RegExp::escape(rt::replaceAll(artist, " ", "")) + "VEVO";

    const bool ta = validate(title, artistPattern);
    const bool tt = validate(title, trackPattern);
    const bool da = validate(description, artistPattern);
    const bool dt = validate(description, trackPattern);
    const bool channel = validate(user, channelPattern) || validate(user, "^VEVO") || validate(user, "emimusic");
    const bool notLive = !validate(title, "(L|l)ive") && !validate(description, "(L|l)ive");
    const bool notCover = !validate(title, "(C|c)over") && !validate(description, "(C|c)over");

    int points = 0;
    if (ta)
        points += 3;
    if (tt)
        points += 3;
    // The description counts only when the title lacks one of the two names, and adds less than a
    // title match would.
    if (!(ta && tt)) {
        points += da ? 1 : 0;
        points += dt ? 1 : 0;
    }
    // Without this condition an unrelated video would earn points just for being neither live nor
    // a cover. Artist in the title and track in the description give 3 + 1, then 2 more for
    // notLive and notCover: 6.
    if ((ta || da) && (tt || dt)) {
        points += channel ? 1 : 0;
        points += notLive ? 1 : 0;
        points += notCover ? 1 : 0;
    }
    return points;
}

void MusicVideoSearch::processResults(const std::shared_ptr<VideoFeed>& feed)
{
    // A fresh list is made even for a missing or empty feed, so that search still ends with
    // COMPLETE and getNextVideo finds nothing.
    _matches = std::make_shared<YouTubeMatchList>();
    if (feed && feed->count() > 0) {
        for (double i = 0; i < feed->count(); ++i) {
            auto video = feed->getAt(i);
            _matches->addMatch(video, score(*video, _artist, _track));
        }
    }
    dispatchEvent(std::make_shared<rt::Event>(COMPLETE));
}

} // namespace brimble
