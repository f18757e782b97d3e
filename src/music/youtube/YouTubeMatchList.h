#pragma once

#include "music/youtube/feed/VideoData.h"

#include <memory>
#include <vector>

namespace brimble {

// The videos of a search, best first: by score, then by view count (a video without one last),
// then in feed order. A video id enters once, with the score of its first visit.
class YouTubeMatchList {
public:
    struct YoutubeMatch {
        std::shared_ptr<VideoData> video;
        int score {0};
    };

    int length() const { return static_cast<int>(theArray.size()); }
    void addMatch(const std::shared_ptr<VideoData>& video, int score);
    std::shared_ptr<VideoData> getAt(int i) const;
    // Whether `a` comes before `b`.
    static bool sortFunction(const YoutubeMatch& a, const YoutubeMatch& b);

    std::vector<YoutubeMatch> theArray;
};

} // namespace brimble
