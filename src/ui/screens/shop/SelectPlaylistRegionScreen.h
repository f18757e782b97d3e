#pragma once

#include "ui/screens/ChoiceListScreen.h"

#include <memory>
#include <string>
#include <vector>

namespace brimble {

struct ScreenRegistry;

// The choice of the catalogue region: every region of the catalogue that has playlists, by
// country name, the selected one marked; a tap selects another and the screen stays, with the
// list's scroll position kept.
class SelectPlaylistRegionScreen : public ChoiceListScreen {
public:
    static std::shared_ptr<SelectPlaylistRegionScreen> create();
    const rt::ClassInfo& classInfo() const override;
    static void registerScreen(ScreenRegistry& registry);

    void onChangeRegion(const std::string& code) { choose(code); }

private:
    SelectPlaylistRegionScreen();
    std::string currentChoice() const override;
    std::vector<Choice> choices() const override;
    void store(const std::string& code) override;
    void onBackButtonClick() override;
};

} // namespace brimble
