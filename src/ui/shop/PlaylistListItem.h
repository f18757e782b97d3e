#pragma once

#include "ui/shop/HorizontalListItem.h"

#include "runtime/values/Value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rt {
class MovieClip;
class Timer;
} // namespace rt

namespace brimble {

class Playlist;

// The playlist cell of the shop home rows and of the vertical lists: cover, name, price or sale,
// free try, ownership and mastery, each state a frame of its art. Vertical lists take their cells
// from one pool shared by every list and give them back clean.
class PlaylistListItem : public HorizontalListItem {
public:
    // An empty cell, or one showing the record (a `Playlist`, or a catalogue record).
    static std::shared_ptr<PlaylistListItem> create(const rt::Value& data = rt::Value::null());
    static std::shared_ptr<PlaylistListItem> create(const std::shared_ptr<Playlist>& playlist);
    ~PlaylistListItem() override;

    void onItemClicked() override;
    void activate() override;
    void deactivate() override;

    void cleanUp();
    void init(const rt::Value& data, bool pickAPlaylistMode = false);
    void init(const std::shared_ptr<Playlist>& playlist, bool pickAPlaylistMode = false);
    void goToMasteredView(int xp, bool isActive);
    void goToSentView(int sentCount);

    std::string getPrice() const;
    bool getIsNew() const;
    bool getIsOnSale() const;
    double getSaleEndDate() const;
    std::string getId() const;
    std::string getPicUrl() const;
    std::string getName() const;
    std::vector<std::string> getLocales() const;

    // The shared pool: an idle cell (a new one when none idles), and a cell given back.
    static std::shared_ptr<PlaylistListItem> take();
    static void push(const std::shared_ptr<PlaylistListItem>& item);
    static std::size_t poolSize();
    static void resetForTesting();

    const std::shared_ptr<rt::MovieClip>& item() const { return _item; }
    const std::shared_ptr<Playlist>& playlist() const { return _playlist; }
    bool countdownRunning() const { return _countdownTimer != nullptr; }

private:
    PlaylistListItem() = default;
    void build();
    void show();
    void onCountdownTick();
    void setSaleCountdown();
    void stopCountdown();

    std::shared_ptr<rt::MovieClip> _item;
    std::shared_ptr<Playlist> _playlist;
    bool _isLoaded {false};
    int _hoursLeft {0};
    int _minutesLeft {0};
    int _secondsLeft {0};
    std::shared_ptr<rt::Timer> _countdownTimer;
    rt::ListenerId _countdownListener {};
    std::shared_ptr<rt::Sprite> _picHolder;
    bool _pickPlaylist {false};
};

} // namespace brimble
