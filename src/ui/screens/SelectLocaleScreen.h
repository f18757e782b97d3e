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

// The choice of the texts' language among those with a translation table. A choice is stored at
// once, the tables load again and the list and title are drawn anew in it; leaving rebuilds the
// home screen and the settings menu behind it.
class SelectLocaleScreen : public Screen {
public:
    static std::shared_ptr<SelectLocaleScreen> create();
    const rt::ClassInfo& classInfo() const override;
    static void registerScreen(ScreenRegistry& registry);

    const std::shared_ptr<rt::MovieClip>& header() const { return _header; }
    // The list now shown: a frame shape, then the rows' holder.
    const std::shared_ptr<rt::Sprite>& localeListUI() const { return _localeListUI; }
    const std::string& selectedLocale() const { return _selectedLocale; }

private:
    void onArrive() override { onAddedToStage(); }
    void onLeave() override { onRemovedFromStage(); }
    SelectLocaleScreen() = default;
    void onAddedToStage();
    void refreshList();
    std::shared_ptr<rt::Sprite> createLocaleList();
    void onRemovedFromStage();
    void onChangeLocale(const std::string& code);
    void onBackButtonClick();

    std::shared_ptr<rt::MovieClip> _header;
    std::shared_ptr<rt::Sprite> _scrollableContent {rt::Sprite::create()};
    std::shared_ptr<rt::Sprite> _localeListUI;
    std::string _selectedLocale;
    std::shared_ptr<ScrollController> _scroll;
    double _scale {std::numeric_limits<double>::quiet_NaN()};
};

} // namespace brimble
