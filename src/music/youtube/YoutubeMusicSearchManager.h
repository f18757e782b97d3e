#pragma once

#include "music/youtube/IMusicVideoSearch.h"
#include "music/youtube/feed/VideoData.h"
#include "runtime/loop/EventDispatcher.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace brimble {

// The video popup's music-video search: each search replaces the one before. Its end, found or
// failed, is one "onSearchDoneEvent"; after a failure getNextVideo gives none.
class YoutubeMusicSearchManager : public rt::EventDispatcher,
                                  public std::enable_shared_from_this<YoutubeMusicSearchManager> {
public:
    static constexpr std::string_view ON_SEARCH_DONE = "onSearchDoneEvent";
    // What makes a search object (the class of search).
    using SearchType = std::function<std::shared_ptr<IMusicVideoSearch>()>;

    YoutubeMusicSearchManager() = default;

    // The search type used when search names none: the music-video search, or what a test puts.
    static SearchType& defaultSearchType();

    virtual void search(const std::string& artist, const std::string& track,
        const std::optional<SearchType>& searchType = std::nullopt);
    virtual std::shared_ptr<VideoData> getNextVideo();

    const std::shared_ptr<IMusicVideoSearch>& helper() const { return _helper; }

protected:
    virtual void onMusicVideoSearchFailed();
    virtual void onMusicVideoSearchComplete();

private:
    void removeListeners();

    std::shared_ptr<IMusicVideoSearch> _helper;
    rt::ListenerId _completeListener {0};
    rt::ListenerId _failedListener {0};
};

} // namespace brimble
