#pragma once

// A music-video search whose outcome the test scripts: no request is sent. install() makes it the
// search every YoutubeMusicSearchManager starts until the returned guard is gone.

#include "music/youtube/IMusicVideoSearch.h"
#include "music/youtube/YoutubeMusicSearchManager.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace brimble::testing {

class ScriptedVideoSearch : public IMusicVideoSearch {
public:
    ~ScriptedVideoSearch() override { std::erase(searches(), this); }

    void setArtist(const std::string& value) override { artist = value; }
    void setTrack(const std::string& value) override { track = value; }
    void start() override
    {
        query = artist + " " + track;
        searches().push_back(this);
    }
    std::shared_ptr<VideoData> getNextVideo() override
    {
        if (_videos.empty())
            return nullptr;
        auto next = _videos.front();
        _videos.pop_front();
        return next;
    }

    // The search ends with videos of these service ids, best first; or fails.
    void finish(const std::vector<std::string>& ids)
    {
        for (const auto& id : ids)
            _videos.push_back(std::make_shared<VideoData>(
                rt::Value::object({{"id", rt::Value::object({{"$t", "tag:videos:video:" + id}})}})));
        dispatchEvent(std::make_shared<rt::Event>(COMPLETE));
    }
    void fail() { dispatchEvent(std::make_shared<rt::Event>(FAILED)); }

    // The searches started and still alive, oldest first.
    static std::vector<ScriptedVideoSearch*>& searches()
    {
        static std::vector<ScriptedVideoSearch*> started;
        return started;
    }

    struct Installed {
        ~Installed() { YoutubeMusicSearchManager::defaultSearchType() = nullptr; }
    };
    [[nodiscard]] static std::unique_ptr<Installed> install()
    {
        YoutubeMusicSearchManager::defaultSearchType() = [] { return std::make_shared<ScriptedVideoSearch>(); };
        return std::make_unique<Installed>();
    }

    std::string artist;
    std::string track;
    std::string query;

private:
    std::deque<std::shared_ptr<VideoData>> _videos;
};

} // namespace brimble::testing
