#pragma once

// A full-screen black panel saying that nothing could be found or loaded, with an OK button.

#include "ui/generic/Part.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace rt {
class MovieClip;
}

namespace brimble {

class YoutubeNoResultBackground : public Part {
public:
    using Callback = std::function<void()>;
    static constexpr std::string_view SPOTIFY_TYPE = "SpotifyType";
    static constexpr std::string_view YOUTUBE_NO_RESULT_TYPE = "YoutubeNoResultType";
    static constexpr std::string_view YOUTUBE_CONNECTION_ERROR_TYPE = "YoutubeConnectionErrorType";

    static std::shared_ptr<YoutubeNoResultBackground> create(
        const std::string& songName, Callback callback, const std::string& type = std::string(YOUTUBE_NO_RESULT_TYPE));
    const rt::ClassInfo& classInfo() const override;

    std::shared_ptr<rt::MovieClip> content;

private:
    YoutubeNoResultBackground(std::string songName, Callback callback, std::string type);
    // The panel is built on the first arrival.
    void onArrive() override;
    void build();

    std::string songName;
    Callback callback;
    std::string type;
};

} // namespace brimble
