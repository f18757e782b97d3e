#pragma once

#include "runtime/display/Sprite.h"
#include "ui/generic/Screen.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace rt {
class MovieClip;
}

namespace brimble {

class ScrollController;
struct ScreenRegistry;

// The settings menu: the player's picture, name and VIP state, one row per settings page and the
// version; in the "test" and "stage" environments one more, developer-only row.
class SettingsScreen : public Screen {
public:
    static std::shared_ptr<SettingsScreen> create();
    const rt::ClassInfo& classInfo() const override;
    static void registerScreen(ScreenRegistry& registry);

    std::string appVersion() const;
    std::string currentLanguage() const;

    const std::shared_ptr<rt::MovieClip>& header() const { return _header; }
    const std::shared_ptr<rt::MovieClip>& view() const { return _view; }
    const std::shared_ptr<rt::MovieClip>& profilePicture() const { return _profilePicture; }

private:
    SettingsScreen() = default;
    void build();
    void onArrive() override;
    // Once: the rows are the menu's own, so their listeners live as long as it does.
    void addClickListeners();
    void localize();
    void setupContent();
    void back();
    void showUserProfile();
    void showAccountSettings();
    void showLanguagesScreen();
    void showAdvancedSettings();
    void showHelp();
    void showLegalTerms();
    void showInterstitials();
    void showDeviceModel();

    std::shared_ptr<rt::MovieClip> _header;
    std::shared_ptr<rt::MovieClip> _view;
    std::shared_ptr<rt::MovieClip> _profilePicture;
    std::shared_ptr<rt::Sprite> _scrollableContent;
    std::shared_ptr<ScrollController> _scrollController;
};

} // namespace brimble
