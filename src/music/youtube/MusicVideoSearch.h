#pragma once

#include "music/youtube/IMusicVideoSearch.h"
#include "music/youtube/YouTubeMatchList.h"
#include "music/youtube/YouTubeVideoSearchAPICall.h"
#include "music/youtube/feed/VideoFeed.h"

#include <memory>
#include <optional>
#include <string>

namespace brimble {

// Finds a song's music video: one request of ten videos, each scored by how well its title,
// description and uploader fit the artist and the title (0 to 9), ranked best first.
class MusicVideoSearch : public IMusicVideoSearch, public std::enable_shared_from_this<MusicVideoSearch> {
public:
    void setArtist(const std::string& artist) override { _artist = artist; }
    void setTrack(const std::string& track) override { _track = track; }
    std::shared_ptr<VideoData> getNextVideo() override;
    void start() override;

    // The query text: the encoded artist and title, with "+" for spaces.
    static std::string queryText(const std::string& artist, const std::string& track);
    // The region of the device's default locale ("US"); may be empty.
    static std::string region();
    // The score of one video for the artist and the title.
    static int score(VideoData& video, const std::string& artist, const std::string& track);
    // The text as a pattern matching it literally, but for the first letter of each word, which
    // matches in either case.
    static std::string prepareForRegExp(const std::string& str);
    static std::string createRegExpMatchingUpperAndLowerCases(const std::string& str);
    static bool validate(const std::string& text, const std::string& pattern);

    const std::shared_ptr<YouTubeVideoSearchAPICall>& call() const { return _call; }
    const std::shared_ptr<YouTubeMatchList>& matches() const { return _matches; }

protected:
    virtual void processResults(const std::shared_ptr<VideoFeed>& feed);
    virtual void onCallFailed();
    virtual void onCallFinished();

private:
    int _index {-1};
    std::string _artist;
    std::string _track;
    std::shared_ptr<YouTubeMatchList> _matches;
    std::shared_ptr<YouTubeVideoSearchAPICall> _call;
};

} // namespace brimble
