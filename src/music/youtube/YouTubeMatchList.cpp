/*
 * Keeps the matches of a search sorted after each addition, so that reading by index gives the
 * ranking at any time.
 */
#include "music/youtube/YouTubeMatchList.h"

#include <algorithm>
#include <cmath>

namespace brimble {

bool YouTubeMatchList::sortFunction(const YoutubeMatch& a, const YoutubeMatch& b)
{
    if (a.score != b.score)
        return a.score > b.score;
    const double va = a.video->viewCount();
    const double vb = b.video->viewCount();
    // An unknown count comes before nothing, not even another unknown. Comparing NaN directly
    // would make it tie with both 50 and 10, and the sort needs a consistent order.
    if (std::isnan(va))
        return false;
    return std::isnan(vb) || va > vb;
}

void YouTubeMatchList::addMatch(const std::shared_ptr<VideoData>& video, int score)
{
    if (!video)
        return;
    const std::string id = video->actualId();
    for (const auto& match : theArray)
        if (match.video->actualId() == id)
            return;
    theArray.push_back({video, score});
    std::stable_sort(theArray.begin(), theArray.end(), sortFunction);
}

std::shared_ptr<VideoData> YouTubeMatchList::getAt(int i) const
{
    if (i < 0 || i >= length())
        return nullptr;
    return theArray[static_cast<std::size_t>(i)].video;
}

} // namespace brimble
