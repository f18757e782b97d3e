#pragma once

#include "music/youtube/feed/VideoData.h"
#include "runtime/loop/EventDispatcher.h"

#include <memory>
#include <string>
#include <string_view>

namespace brimble {

// One music-video search: dispatches "complete" when its ranked list is ready and "FAILED" when
// the request failed.
class IMusicVideoSearch : public rt::EventDispatcher {
public:
    static constexpr std::string_view COMPLETE = "complete";
    static constexpr std::string_view FAILED = "FAILED";

    virtual void setArtist(const std::string& artist) = 0;
    virtual void setTrack(const std::string& track) = 0;
    virtual void start() = 0;
    // The next best video, none when there is none left (or before the list is ready).
    virtual std::shared_ptr<VideoData> getNextVideo() = 0;
};

} // namespace brimble
