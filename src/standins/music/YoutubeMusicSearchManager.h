#pragma once

// Stand-in of the music-video search until the music services build it: tests script each search's
// outcome. A search that fails still reports done, with no video, so that its caller can say so
// instead of waiting forever.

#include "music/VideoData.h"
#include "runtime/loop/Event.h"
#include "runtime/loop/EventDispatcher.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brimble {

class YoutubeMusicSearchManager : public rt::EventDispatcher {
public:
    static constexpr std::string_view ON_SEARCH_DONE = "onSearchDoneEvent";

    void search(const std::string& artist, const std::string& track, const std::optional<std::string>& kind)
    {
        (void)kind;
        query = artist + " " + track;
        searches().push_back(this);
    }
    // The next video of the result, or null when none is left.
    std::shared_ptr<VideoData> getNextVideo()
    {
        if (_videos.empty())
            return nullptr;
        auto next = std::make_shared<VideoData>(_videos.front());
        _videos.pop_front();
        return next;
    }

    // What a test scripts: the search ends with these videos, or fails (no video).
    void finish(std::vector<VideoData> videos)
    {
        _videos.assign(videos.begin(), videos.end());
        dispatchEvent(std::make_shared<rt::Event>(ON_SEARCH_DONE));
    }
    void fail() { finish({}); }

    ~YoutubeMusicSearchManager() override { std::erase(searches(), this); }

    // The searches started and still alive, oldest first.
    static std::vector<YoutubeMusicSearchManager*>& searches()
    {
        static std::vector<YoutubeMusicSearchManager*> started;
        return started;
    }

    std::string query;

private:
    std::deque<VideoData> _videos;
};

} // namespace brimble
