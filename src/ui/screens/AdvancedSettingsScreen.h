#pragma once

#include "runtime/display/Sprite.h"
#include "runtime/values/Value.h"
#include "ui/generic/Screen.h"

#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rt {
class Event;
class MovieClip;
class Shape;
class TextField;
} // namespace rt

namespace brimble {

class AdvancedSettingsData;
class ScrollController;
struct ScreenRegistry;

// One switch of the advanced settings: its key and the value the screen holds for it.
class SettingsValue {
public:
    SettingsValue(std::string name, bool value)
        : _name(std::move(name))
        , _value(value)
    {
    }
    const std::string& getName() const { return _name; }
    bool getValue() const { return _value; }
    void toggleValue() { _value = !_value; }

private:
    std::string _name;
    bool _value;
};

// The player's preferences as switches in three titled sections. A switch changes only the
// screen's copy; leaving by the back button saves them all: some in the player record alone, the
// four the game server keeps also there, the location also on the platform account.
class AdvancedSettingsScreen : public Screen {
public:
    static constexpr std::string_view PUSH_NOTIFICATION = "PUSH";
    static constexpr std::string_view OPPONENT_ANSWER = "ANSWER";
    static constexpr std::string_view GUESSED_SONGS = "GUESS";
    static constexpr std::string_view CHAT_WITH_STRANGER = "CHAT";
    static constexpr std::string_view USER_LOCATION = "LOCATION";
    static constexpr std::string_view USER_ONLINE = "ONLINE";
    static constexpr std::string_view SOUND_FX = "SOUND";
    static constexpr std::string_view LOCAL_DISCOVERY = "DISCOVERY";

    struct Section {
        std::string titleKey;
        std::vector<std::string> settings;
    };
    static const std::map<std::string, std::string>& TITLE_KEY();
    static const std::map<std::string, std::string>& DESCRIPTION_KEY();
    static const std::vector<Section>& SETTINGS_TYPES();

    static std::shared_ptr<AdvancedSettingsScreen> create(const std::shared_ptr<AdvancedSettingsData>& data);
    const rt::ClassInfo& classInfo() const override;
    static void registerScreen(ScreenRegistry& registry);

    // Every switch shown, in display order.
    const std::vector<std::shared_ptr<SettingsValue>>& registeredOptions() const { return _registeredOptions; }
    // The option clip of each shown switch, in the same order.
    const std::vector<std::shared_ptr<rt::MovieClip>>& optionClips() const { return _optionClips; }
    const std::shared_ptr<rt::Sprite>& advancedSettings() const { return _advancedSettings; }
    const std::shared_ptr<rt::MovieClip>& blueHeader() const { return _blueHeader; }
    // Leaves the screen, saving the switches (the back button and the device's back key).
    void back();

private:
    explicit AdvancedSettingsScreen(const AdvancedSettingsData& data);
    void onArrive() override;
    void build();
    void setupScrollController();
    std::vector<std::shared_ptr<SettingsValue>> getSettingsValue(const std::vector<std::string>& values) const;
    void setupAdvancedSettings();
    std::shared_ptr<rt::Shape> createBackground(int numberSettings, int numberDescription, double currentY) const;
    std::shared_ptr<rt::TextField> createTextfield(const std::string& titleKey, double currentY) const;
    std::shared_ptr<rt::MovieClip> createAdvancedSettingsOption(const std::shared_ptr<SettingsValue>& option);
    void onToggleOption(const std::shared_ptr<rt::MovieClip>& slider, const std::shared_ptr<SettingsValue>& option);
    void onLeave() override;
    void trackToggle(const SettingsValue& option) const;
    void setBackVariables();
    void onAdvancedSettingsSaved(bool saved);
    bool* fieldOf(const std::string& key);

    bool pushNotificationEnabled {false};
    bool opponentGuessEnabled {false};
    bool postGuessedSongsEnabled {false};
    bool chatWithStrangerEnabled {false};
    bool showUserLocationEnabled {false};
    bool onlineStatusEnabled {false};
    bool hasSoundFx {false};
    bool localDiscoveryEnabled {false};
    bool shouldShowFacebookSettings {false};
    bool shouldShowChatSettings {false};
    bool shouldShowUserLocationSettings {false};

    std::shared_ptr<rt::MovieClip> _blueHeader;
    std::shared_ptr<rt::Sprite> _advancedSettings;
    std::shared_ptr<ScrollController> _scroll;
    std::vector<std::shared_ptr<SettingsValue>> _registeredOptions;
    std::vector<std::shared_ptr<rt::MovieClip>> _optionClips;
    double scaleRatio {std::numeric_limits<double>::quiet_NaN()};
    // A save is out: further backs wait for its answer.
    bool _saving {false};
};

} // namespace brimble
