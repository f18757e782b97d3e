#pragma once

#include "ui/generic/Screen.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class MovieClip;
}

namespace brimble {

class Genre;
struct ScreenRegistry;

// The playlist picker of a player's very first game, in two steps on one art symbol: first the
// playlists the new player owns with a confirmation button, then a row of up to three offered
// playlists with a free shuffle and a tutorial bubble that explains shuffling.
class SelectGenreScreenBeginner : public Screen {
public:
    static constexpr std::string_view QUALIFIED_NAME = "ui.screens.home::SelectGenreScreenBeginner";
    static constexpr int MAX_GENRES_DISPLAYED = 3;
    static constexpr int MAX_OWNED_SHOWN = 6;

    static std::shared_ptr<SelectGenreScreenBeginner> create();
    static void registerScreen(ScreenRegistry& registry);
    const rt::ClassInfo& classInfo() const override;

    void onClickAwesome();
    void onGenresCreated();
    void onBubbleCreated();
    void refreshGenreList();
    void normalizeFonts();
    void setBubbleText(std::string_view key, bool doVerticalCenter = true);
    void onClickShuffle();
    void onGenreClicked(const std::shared_ptr<rt::MovieClip>& button);
    static std::vector<int> getGenreIds(const std::vector<std::shared_ptr<Genre>>& genres);

    const std::shared_ptr<rt::MovieClip>& pickGenreUI() const { return _pickGenreUI; }
    std::shared_ptr<rt::MovieClip> playlists() const;
    std::shared_ptr<rt::MovieClip> genreButton(int index) const;
    int minFont() const { return _minFont; }
    bool hasShuffled() const { return _hasShuffled; }

protected:
    void onArrive() override;

private:
    SelectGenreScreenBeginner() = default;
    void fillGenreButton(int index, bool restoreInitial);

    std::shared_ptr<rt::MovieClip> _pickGenreUI;
    std::vector<std::shared_ptr<Genre>> _currentGenres;
    int _fixedMinimumFont {30};
    int _minFont {1000};
    double _initialGenreTextY {0};
    double _initialGenreTextSize {40};
    bool _hasShuffled {false};
    bool _listening {false};
};

} // namespace brimble
