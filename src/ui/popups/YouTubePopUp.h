#pragma once

// Plays a song's music video outside the game: it searches for the video, covers the screen with a
// loading panel meanwhile, and hands the first match to Chrome, the video app or the watch page.
// A search without a usable video shows the cannot-load panel.

#include "ui/popups/FeaturePopUp.h"

namespace brimble {

class YoutubeMusicSearchManager;

class YouTubePopUp final : public FeaturePopUp {
public:
    static constexpr std::string_view LOADING_CONTENT = "LoadingContentState";
    static constexpr std::string_view CONNECTION_ERROR_TYPE = "YoutubeConnectionErrorType";

    static std::shared_ptr<YouTubePopUp> create(
        const std::string& artist, const std::string& track, Callback onCloseCallback);
    const rt::ClassInfo& classInfo() const override;
    // The class record, declared before any instance exists so that the manager can tell it.
    static const rt::ClassInfo& classRecord();
    ~YouTubePopUp() override;

    // Only letters, digits, "-" and "_": an id that goes into an address unencoded.
    static bool isValidVideoId(std::string_view id);

    void closeVideo();
    void cancelYouTubeSearch();

    const std::string& state() const { return currentState; }
    const std::shared_ptr<rt::DisplayObject>& panel() const { return _bg; }

private:
    YouTubePopUp(const std::string& artist, const std::string& track, Callback onCloseCallback);
    void build() override { }
    void changeBackground(std::string_view newState);
    void startOrRetrySearchHandler();
    void onVideoLoaded();
    void doOrRetryLoadVideo();

    std::shared_ptr<rt::DisplayObject> _bg;
    std::string _artist;
    std::string _track;
    Callback _onCloseCallback;
    std::shared_ptr<YoutubeMusicSearchManager> searchManager;
    std::string currentState {LOADING_CONTENT};
    rt::ListenerId _doneListener {0};
    bool _closed {false};
};

} // namespace brimble
