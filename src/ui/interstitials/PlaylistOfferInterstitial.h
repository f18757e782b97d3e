#pragma once

#include "ui/interstitials/InterstitialScreen.h"

#include <string>
#include <vector>

namespace rt {
class BitmapData;
class Timer;
} // namespace rt

namespace brimble {

// What the three playlist offers between games share: the centred loading wheel while the game
// server is asked, the close when no answer comes within REQUEST_TIME_OUT ms, the wheel shrunk into
// the corner once the offer shows, the close button DELAY_BEFORE_CLOSE_BUTTON ms later, the large
// cover and the row of album covers. The subclass asks for its data and lays out its offer.
class PlaylistOfferInterstitial : public InterstitialScreen {
public:
    static constexpr int MAX_ALBUMS = 4;
    static constexpr int REQUEST_TIME_OUT = 5000;
    static constexpr int DELAY_BEFORE_CLOSE_BUTTON = 3000;

    ~PlaylistOfferInterstitial() override;

    // The storage paths of the pictures, below the cover-art root.
    static std::string coverArtRoot();
    static std::string bigPictureUrl(const std::string& picUrl)
    {
        return coverArtRoot() + "/images/facebookBig/" + picUrl;
    }
    static std::string albumUrl(const std::string& name) { return coverArtRoot() + "/albums/" + name; }

    const std::shared_ptr<rt::MovieClip>& loadingWheel() const { return _loadingWheel; }
    bool timerRunning() const;

protected:
    explicit PlaylistOfferInterstitial(std::shared_ptr<Interstitial> interstitial);

    void onAddedToStage() override;
    void removedFromStage() override;
    // Asks for the data; the answer comes later, never inside this call.
    virtual void requestData() = 0;

    // The shared steps of the pattern.
    void revealCloseButton();
    void removeTimer();
    // The album covers of `albumUrls` (a list, else nothing) in a centred row of `content`.
    static void displayAlbums(const std::shared_ptr<rt::MovieClip>& content, const rt::Value& albumUrls);
    static void displayAlbums(const std::shared_ptr<rt::MovieClip>& content, const std::vector<std::string>& names);
    // The large cover into `container`, 400 x 400 at (10, 10).
    static void loadBigPicture(
        const std::string& url, const std::shared_ptr<rt::DisplayObject>& container, bool smoothing);
    // The answer's playlist has no picture: there is nothing to ask the storage for.
    static bool checkPicUrl(const rt::Value& record, const char* where);
    static bool checkPicUrl(const std::string& picUrl, const char* where);

private:
    void onTimeout();
    void onCloseButtonTimeOut();
    void pauseLoadingWheel();
    void startTimer(int delay, void (PlaylistOfferInterstitial::*handler)());

    std::shared_ptr<rt::MovieClip> _loadingWheel;
    std::shared_ptr<rt::Timer> _timer;
};

} // namespace brimble
