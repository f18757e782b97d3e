#pragma once

#include "runtime/display/Sprite.h"
#include "ui/generic/Screen.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class MovieClip;
}

namespace brimble {

class FeaturedPlaylist;
class Genre;
class ScrollController;
struct ScreenRegistry;

// The playlist picker of every new round: up to three offered playlists, a featured playlist,
// the shop row and the new releases to try, with a bottom button that shuffles the offer for a
// power-up (or, under the pick-a-playlist test, lets a VIP pick among the owned playlists). The
// pick goes back to the challenge through QuizController.userHasPickedAPlaylist.
class PickAPlaylistScreen : public Screen {
public:
    static constexpr std::string_view QUALIFIED_NAME = "ui.screens.home::PickAPlaylistScreen";
    static constexpr int MAX_GENRES_DISPLAYED = 3;

    static std::shared_ptr<PickAPlaylistScreen> create();
    static void registerScreen(ScreenRegistry& registry);
    ~PickAPlaylistScreen() override;
    const rt::ClassInfo& classInfo() const override;

    void init();
    void createContent();
    void resetScroller();
    bool isPickAPlaylistActive() const;
    bool shouldDoShuffle() const;
    void onClickGenreButton(const std::string& id);
    void onClickFeaturedButton(const std::shared_ptr<FeaturedPlaylist>& featuredPlaylist);
    void onPickAPlaylist();
    void onPowerUpsBought();
    void onClickShop();
    // The phone's back key: the previous screen of the history, else home.
    void back();
    static bool isInArray(const std::vector<std::shared_ptr<Genre>>& array, const std::string& id);
    static std::vector<int> getGenreIds(const std::vector<std::shared_ptr<Genre>>& genres);

    // The row gap chosen for a screen of height `h` (design units): 10, 20 or 30.
    static double rowGap(
        double h, double contentY, double blurHeight, double headerHeight, double buttonHeight, int rows);

    // What tests look at.
    const std::shared_ptr<rt::Sprite>& content() const { return _content; }
    const std::shared_ptr<rt::MovieClip>& header() const { return _header; }
    const std::shared_ptr<rt::MovieClip>& pickButton() const { return _pickButton; }
    const std::shared_ptr<ScrollController>& scroller() const { return _scroller; }
    const std::vector<std::shared_ptr<Genre>>& currentGenres() const { return _currentGenres; }
    // The rows of the column, in order, each with the action its tap runs.
    struct Row {
        std::shared_ptr<rt::DisplayObject> clip;
        std::string kind;
    };
    const std::vector<Row>& rows() const { return _rows; }
    double gap() const { return _gap; }
    bool comingFromBuyPowerups() const { return _comingFromBuyPowerups; }

private:
    PickAPlaylistScreen();
    void onArrive() override;
    void onLeave() override;
    void startQuizWithGenre(const std::string& id);
    void startQuizWithFeaturedPlaylist(const std::shared_ptr<FeaturedPlaylist>& fp);
    void placeRow(const std::shared_ptr<rt::DisplayObject>& clip, const std::string& kind, double& y);
    void onClick(const std::shared_ptr<rt::DisplayObject>& clip, std::function<void()> action);
    static void loadFeaturedCover(const std::string& id, const std::shared_ptr<rt::DisplayObject>& pic);

    std::shared_ptr<rt::Sprite> _bgContainer;
    std::shared_ptr<rt::MovieClip> _header;
    std::shared_ptr<rt::Sprite> _content;
    std::shared_ptr<ScrollController> _scroller;
    std::shared_ptr<rt::MovieClip> _blur;
    std::shared_ptr<rt::MovieClip> _pickButton;
    std::vector<std::shared_ptr<Genre>> _currentGenres;
    std::vector<Row> _rows;
    double _gap {10};
    bool _comingFromBuyPowerups {false};
    // The header's coins and the button's power-ups follow their counters for the build on show,
    // while the screen stands on the stage.
    Subscriptions _counters;
};

} // namespace brimble
