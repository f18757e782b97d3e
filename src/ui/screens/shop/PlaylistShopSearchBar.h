#pragma once

#include "runtime/display/Sprite.h"

#include <functional>
#include <memory>
#include <string>

namespace rt {
class MovieClip;
class Timer;
} // namespace rt

namespace brimble {

class NativeText;

// The shop home's search bar: slides in under the header, takes the query in a native input and
// hands it on at once from three characters (or when emptied), after 1500 ms without an edit for
// one or two. Hiding it stops a waiting short query, so none arrives after the search closed.
class PlaylistShopSearchBar : public rt::Sprite {
public:
    static constexpr std::string_view SEARCH_TEXT_ID = "searchTextId";
    static constexpr double SEARCH_DELAY = 1500;
    static constexpr double SLIDE_TIME = 250;

    static std::shared_ptr<PlaylistShopSearchBar> create();
    ~PlaylistShopSearchBar() override;

    double getHeight() const;
    void show();
    void hide();

    std::function<void(const std::string&)> onTextChange;

    const std::shared_ptr<rt::MovieClip>& searchBar() const { return _searchBar; }
    const std::shared_ptr<NativeText>& nativeText() const { return _nativeText; }
    bool timerRunning() const;
    // An edit of the native text, as the field reports it.
    void onChange();

private:
    PlaylistShopSearchBar() = default;
    void finishShow();
    void finishHide();
    void onRemoved();
    void onSearchFocusIn();
    void onSearchFocusOut();
    void onSearchTimer();

    std::shared_ptr<rt::MovieClip> _searchBar;
    std::shared_ptr<NativeText> _nativeText;
    std::shared_ptr<rt::Timer> _searchTimer;
    rt::ListenerId _timerListener {};
    std::shared_ptr<rt::Sprite> _slideMask;
    bool _hiding {false};
    double _height {0};
};

} // namespace brimble
