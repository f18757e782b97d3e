#pragma once

#include "runtime/display/Sprite.h"
#include "ui/generic/Screen.h"

#include <limits>
#include <memory>
#include <string>

namespace rt {
class MovieClip;
}

namespace brimble {

class ScrollController;
struct ScreenRegistry;

// The choice of the catalogue region: every region of the catalogue that has playlists, by
// country name, the selected one marked; a tap selects another and the screen stays, with the
// list's scroll position kept.
class SelectPlaylistRegionScreen : public Screen {
public:
    static std::shared_ptr<SelectPlaylistRegionScreen> create();
    const rt::ClassInfo& classInfo() const override;
    static void registerScreen(ScreenRegistry& registry);

    const std::shared_ptr<rt::MovieClip>& header() const { return _header; }
    const std::shared_ptr<rt::Sprite>& localeListUI() const { return _localeListUI; }
    const std::string& selectedLocale() const { return _selectedLocale; }
    const std::shared_ptr<ScrollController>& scroll() const { return _scroll; }
    void onChangeRegion(const std::string& code);

private:
    void onArrive() override { onAddedToStage(); }
    void onLeave() override { onRemovedFromStage(); }
    SelectPlaylistRegionScreen() = default;
    void onAddedToStage();
    void refreshList();
    std::shared_ptr<rt::Sprite> createLocaleList();
    void onRemovedFromStage();
    void onBackButtonClick();

    std::shared_ptr<rt::MovieClip> _header;
    std::shared_ptr<rt::Sprite> _scrollableContent {rt::Sprite::create()};
    std::shared_ptr<rt::Sprite> _localeListUI;
    double _scale {std::numeric_limits<double>::quiet_NaN()};
    std::string _selectedLocale;
    std::shared_ptr<ScrollController> _scroll;
};

} // namespace brimble
