#pragma once

#include "async/Signal.h"
#include "core/controller/AbstractController.h"
#include "core/translations/LanguageSetting.h"
#include "runtime/values/Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace brim {
class BrimMe;
}

namespace brimble {

class User;

// The logic behind the settings screens: it opens them, offers the interface language, and applies
// the player's choices to the player record, the game server and, for the location, the platform
// account.
class SettingsController : public AbstractController {
public:
    // Called once the advanced settings are settled: `reply` is null when nothing had to be sent,
    // else the server's answer; `saved` is false when the post failed, the record then being as it
    // was before.
    using SettingsSaved = std::function<void(const rt::Value& reply, bool saved)>;

    // The key of the stored interface language.
    static constexpr std::string_view LANGUAGE_STORAGE_KEY = LanguageSetting::STORAGE_KEY;
    // The advanced settings the game server keeps, in the order they are applied.
    static constexpr std::string_view SHOULD_PUSH = "shouldPush";
    static constexpr std::string_view SHOULD_FILTER_CHAT = "shouldFilterChat";
    static constexpr std::string_view SHOULD_SHOW_LOCATION = "shouldShowLocation";
    static constexpr std::string_view SHOULD_REMAIN_OFFLINE = "shouldRemainOffline";

    SettingsController();
    ~SettingsController() override;

    // The controller built last, or null.
    static SettingsController* instance() { return s_instance; }

    // The interface language, which the core keeps (LanguageSetting) so that the translation
    // tables follow it without this controller.
    static std::string language() { return LanguageSetting::language(); }
    static void setLanguage(const std::string& language) { LanguageSetting::setLanguage(language); }
    static Signal<std::string>& updatedLanguage() { return LanguageSetting::updated(); }

    void showSettingsScreen();
    void showLegalTermsScreen();
    void showSelectLocaleScreen();
    void showSelectPlaylistRegionScreen();
    void showEmailUsernameInputScreen();
    void showInterstitials();
    void showAccountSettingsScreen();
    void showAdvancedSettings();

    void saveSoundsFX(bool value);
    // Whether the quiz shows the opponent's recorded pick (shown without a player record).
    static bool getShouldShowOpponentAnswer();
    void setShouldShowOpponentAnswer(bool value);
    void setShouldPostOGAction(bool value);
    // The chat power-up confirmation stops asking when `value` is true; the last value given is
    // kept for the popup's own checks.
    static void saveDontShowChatConfirmationPowerUpAgain(bool value);
    static std::optional<bool> dontShowChatConfirmationPowerUpAgain() { return s_dontShowPowerUpConfirmation; }
    void setShouldEnableLocalDiscovery(bool value);
    // Applies the present members of `data` (the four keys above) to the player record and, when
    // one changed, posts them with "userId"; a failed post puts the record back as it was.
    void setShouldSaveAdvanceSettingsOnServer(rt::Value data, SettingsSaved onSettingsSaved);
    void saveGrandwellAccountSetting(rt::Value settingObj);
    void updatePassword(const std::string& password, std::function<void()> onSuccess = nullptr);

    static void resetForTesting();

private:
    static std::shared_ptr<User> user();
    // The signed-in platform user, or null (also while the platform library is not configured).
    static std::shared_ptr<brim::BrimMe> me();
    void show(std::string_view event, const std::function<void(class IScreenManager&)>& call);

    // Answers that come back after the controller is gone find this expired.
    std::shared_ptr<int> _alive {std::make_shared<int>(0)};

    static inline SettingsController* s_instance {nullptr};
    static inline std::optional<bool> s_dontShowPowerUpConfirmation;
};

} // namespace brimble
