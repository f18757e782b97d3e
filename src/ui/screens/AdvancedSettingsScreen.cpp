/*
 * Shows the game's switches in titled sections and saves them when the player goes back. The
 * constructor copies the settings into plain fields; building the page wraps the shown ones in
 * SettingsValue objects, and a tap on a slider changes that object alone. back() copies the
 * objects into the fields, hands the fields to SettingsController and waits for the server's
 * answer before showing the previous screen. A string key such as "PUSH" ties together the section
 * list, the text tables and the field of each setting.
 */
#include "ui/screens/AdvancedSettingsScreen.h"

#include "art/SymbolLibrary.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/ILocalDiscovery.h"
#include "core/seams/IScreenManager.h"
#include "core/seams/ScreenDeclaration.h"
#include "core/seams/ScreenRegistry.h"
#include "core/translations/TranslationManager.h"
#include "logic/controller/SettingsController.h"
#include "logic/vo/AdvancedSettingsData.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Event.h"
#include "runtime/text/TextFormat.h"
#include "ui/MobileUIUtils.h"
#include "ui/SoundBundler.h"
#include "ui/SoundManager.h"
#include "ui/UIUtils.h"
#include "ui/generic/AbstractScreen.h"
#include "ui/screens/ScreenArt.h"
#include "ui/scroll/ScrollController.h"

namespace brimble {

namespace {

// Covers four of the keys; any other gives an empty label, not an exception.
std::string trackingLabel(const std::string& key)
{
    static const std::map<std::string, std::string> labels {{"PUSH", "Push Notification"},
        {"ANSWER", "Show Opponent Answer"}, {"CHAT", "Chat With Stranger"}, {"GUESS", "Guessed Songs Publish"}};
    auto found = labels.find(key);
    return found == labels.end() ? std::string() : found->second;
}

} // namespace

// Must have an entry for each key that can be shown: createAdvancedSettingsOption() reads it with
// at(), which throws on a missing key.
const std::map<std::string, std::string>& AdvancedSettingsScreen::TITLE_KEY()
{
    static const std::map<std::string, std::string> keys {{"PUSH", "PUSH_NOTIF_BTN"}, {"SOUND", "SOUND_SETTINGS"},
        {"ANSWER", "OPPONENT_ANSWER_BTN"}, {"CHAT", "STRANGER_CHAT_BTN"}, {"LOCATION", "USER_LOCATION_BTN"},
        {"GUESS", "GUESSED_SONGS_BTN"}, {"ONLINE", "USER_ONLINE_BTN"}, {"DISCOVERY", "LOCAL_DISCOVERY_BTN"}};
    return keys;
}

// Absence has a meaning here: PUSH and SOUND have no entry, so their rows hide the description and
// take less height.
const std::map<std::string, std::string>& AdvancedSettingsScreen::DESCRIPTION_KEY()
{
    static const std::map<std::string, std::string> keys {{"ANSWER", "OPPONENT_ANSWER_DESC"},
        {"CHAT", "STRANGER_CHAT_DESC"}, {"LOCATION", "USER_LOCATION_DESC"}, {"GUESS", "GUESSED_SONGS_DESC"},
        {"ONLINE", "USER_ONLINE_DESC"}, {"DISCOVERY", "LOCAL_DISCOVERY_DESC"}};
    return keys;
}

// The order here is the order on the page. A new key also needs a title in TITLE_KEY() and a field
// in fieldOf(); without the field, getSettingsValue() drops the row silently.
const std::vector<AdvancedSettingsScreen::Section>& AdvancedSettingsScreen::SETTINGS_TYPES()
{
    static const std::vector<Section> sections {{"NOTIFICATIONS_TITLE", {"PUSH"}},
        {"GAMEPLAY_TITLE", {"SOUND", "ANSWER"}},
        {"PRIVACY_TITLE", {"CHAT", "LOCATION", "GUESS", "ONLINE", "DISCOVERY"}}};
    return sections;
}

std::shared_ptr<AdvancedSettingsScreen> AdvancedSettingsScreen::create(
    const std::shared_ptr<AdvancedSettingsData>& data)
{
    // The data is dereferenced at once, so it must not be null; the screen keeps no pointer to it.
    return std::shared_ptr<AdvancedSettingsScreen>(new AdvancedSettingsScreen(*data));
}

// Values are copied, so later changes to the data do not reach an open page. The last three are
// not switches: they decide whether the GUESS, CHAT and LOCATION rows appear.
AdvancedSettingsScreen::AdvancedSettingsScreen(const AdvancedSettingsData& data)
    : pushNotificationEnabled(data.pushNotificationEnabled())
    , opponentGuessEnabled(data.opponentGuessEnabled())
    , postGuessedSongsEnabled(data.guessedSongsEnabled())
    , chatWithStrangerEnabled(data.chatWithStrangerEnabled())
    , showUserLocationEnabled(data.showUserLocationEnabled())
    , onlineStatusEnabled(data.showOnlineStatusEnabled())
    , hasSoundFx(data.hasSoundFX())
    , localDiscoveryEnabled(data.hasLocalDiscoveryEnabled())
    , shouldShowFacebookSettings(data.isFacebookSettingActivated())
    , shouldShowChatSettings(data.isChatSettingActivated())
    , shouldShowUserLocationSettings(data.isUserLocationActivated())
{
}

const rt::ClassInfo& AdvancedSettingsScreen::classInfo() const
{
    static const rt::ClassInfo& info = declareScreenClass(
        ScreenRegistry::instance().AdvancedSettingsScreen.qualifiedName, nullptr, [] { return nullptr; });
    return info;
}

void AdvancedSettingsScreen::registerScreen(ScreenRegistry& registry)
{
    registry.AdvancedSettingsScreen.factory = [](const std::shared_ptr<AdvancedSettingsData>& data) {
        auto screen = create(data);
        screen->classInfo();
        return screen;
    };
}

void AdvancedSettingsScreen::onArrive()
{
    std::weak_ptr<AdvancedSettingsScreen> weak = weakSelf(this);
    // The back key and the scrolling are the stay's: a screen opened over this one and closed
    // again brings it back, and it takes them again. The page is built once.
    if (!_blueHeader)
        build();
    // Must follow build(), because it uses the header's height and the content sprite made there.
    setupScrollController();
    _subscriptions.backKey([weak](rt::KeyboardEvent&) {
        if (auto self = weak.lock())
            self->back();
    });
}

void AdvancedSettingsScreen::build()
{
    std::weak_ptr<AdvancedSettingsScreen> weak = weakSelf(this);
    scaleRatio = UIUtils::stageWidth / UIUtils::DEFAULT_WIDTH;

    auto background = rt::Shape::create();
    background->graphics().beginFill(0xE8F0F4, 1);
    background->graphics().drawRect(0, 0, UIUtils::stageWidth, UIUtils::stageHeight);
    background->graphics().endFill();
    addChild(background);

    _blueHeader = SymbolLibrary::instance().createAs<rt::MovieClip>("MoreHeader");
    requirePart<rt::InteractiveObject>(_blueHeader, "backButton")
        ->addEventListener(rt::MouseEvent::CLICK, weak, [weak] {
            if (auto self = weak.lock())
                self->back();
        });
    TranslationManager::setText(requirePart<rt::TextField>(_blueHeader, "headerText"), "ADVANCED_SETTINGS_BTN");
    _blueHeader->setScaleX(scaleRatio);
    _blueHeader->setScaleY(scaleRatio);
    addChild(_blueHeader);

    _advancedSettings = rt::Sprite::create();
    _advancedSettings->setScaleX(scaleRatio);
    _advancedSettings->setScaleY(scaleRatio);
    addChild(_advancedSettings);
    setupAdvancedSettings();
    // Set after the header has its text and scale, so the content starts right below it.
    _advancedSettings->setY(_blueHeader->height());
    _blueHeader->setCacheAsBitmap(true);
}

void AdvancedSettingsScreen::setupScrollController()
{
    // A new controller for each arrival, since onLeave() gives up the previous one while the built
    // page remains.
    _scroll = ScrollController::create();
    MobileUIUtils::setupVerticalScrollController(_scroll, _advancedSettings,
        std::static_pointer_cast<rt::DisplayObjectContainer>(sharedDisplayObject()), _blueHeader->height());
    // The closure keeps its own pointer, so the controller can still be detached once _scroll is
    // null.
    _subscriptions.own([scroll = _scroll] { scroll->removeScrollControll(); });
}

std::vector<std::shared_ptr<SettingsValue>> AdvancedSettingsScreen::getSettingsValue(
    const std::vector<std::string>& values) const
{
    // Without a game or a discovery manager the DISCOVERY row is left out.
    bool discoverySupported = false;
    if (IGame* game = IGame::instance(); game && game->localDiscoveryManager())
        discoverySupported = game->localDiscoveryManager()->isSupported();
    std::vector<std::shared_ptr<SettingsValue>> result;
    for (const std::string& key : values) {
        // Four keys depend on a condition; the others, such as PUSH and SOUND, are shown
        // regardless.
        bool shown = key == "GUESS" ? shouldShowFacebookSettings
            : key == "CHAT"         ? shouldShowChatSettings
            : key == "LOCATION"     ? shouldShowUserLocationSettings
            : key == "DISCOVERY"    ? discoverySupported
                                    : true;
        // The cast lets this const method share the lookup in fieldOf(); the field is read and not
        // changed.
        bool* field = const_cast<AdvancedSettingsScreen*>(this)->fieldOf(key);
        if (shown && field)
            result.push_back(std::make_shared<SettingsValue>(key, *field));
    }
    return result;
}

void AdvancedSettingsScreen::setupAdvancedSettings()
{
    // An invisible 1 by 1 shape at the origin makes the sprite's bounds begin at 0 and not at the
    // first title, which sits at 45.
    auto anchor = rt::Shape::create();
    anchor->graphics().beginFill(0, 0);
    anchor->graphics().drawRect(0, 0, 1, 1);
    anchor->graphics().endFill();
    anchor->setAlpha(0);
    _advancedSettings->addChild(anchor);
    // setBackVariables() walks this list, so entries from an earlier layout must not remain in it.
    _registeredOptions.clear();
    _optionClips.clear();
    double y = 45;
    for (const Section& section : SETTINGS_TYPES()) {
        auto values = getSettingsValue(section.settings);
        // A section with no visible settings gets neither a title nor an empty box.
        if (values.empty())
            continue;
        _registeredOptions.insert(_registeredOptions.end(), values.begin(), values.end());
        auto title = createTextfield(section.titleKey, y);
        _advancedSettings->addChild(title);
        // With the height of 36 set in createTextfield(), the first box starts at 45 + 36 + 15 =
        // 96.
        y += title->height() + 15;
        int n = static_cast<int>(values.size());
        int d = 0;
        for (const auto& value : values)
            d += DESCRIPTION_KEY().count(value->getName()) ? 1 : 0;
        auto background = createBackground(n, d, y);
        _advancedSettings->addChild(background);
        double a = y;
        for (int i = 1; i <= n; ++i) {
            const auto& value = values[static_cast<std::size_t>(i - 1)];
            auto option = createAdvancedSettingsOption(value);
            option->setY(a + 20);
            _advancedSettings->addChild(option);
            a += option->height() + 20;
            // Hiding the description does not shrink the clip, so its share is taken back here. A
            // clip 180 high moves the position on by 200 with a description and by 114.5 without
            // one.
            if (!DESCRIPTION_KEY().count(value->getName()))
                a -= 85.5;
            // Separators go between rows, so the last row has none: three rows get two lines.
            if (i < n) {
                auto separator = SymbolLibrary::instance().createAs<rt::MovieClip>("AdvancedSettingsLineSeparator");
                separator->setMouseEnabled(false);
                separator->setWidth(606);
                // Centres the line on the design width; with a DEFAULT_WIDTH of 640 this gives 17,
                // the same x as the box behind it.
                separator->setX((UIUtils::DEFAULT_WIDTH - 606) / 2);
                separator->setY(a);
                _advancedSettings->addChild(separator);
                a += separator->height();
            }
        }
        // The height drawn by createBackground() was an estimate made before the rows existed. The
        // measured sum replaces it, and the next section is placed from the corrected height.
        background->setHeight(a - y);
        y += background->height() + 55;
    }
}

std::shared_ptr<rt::Shape> AdvancedSettingsScreen::createBackground(
    int numberSettings, int numberDescription, double currentY) const
{
    auto background = rt::Shape::create();
    background->graphics().lineStyle(2, 0x9CB4BF, 1, false, "normal", "", "", 3);
    background->graphics().beginFill(0xEDF4F7, 1);
    // Estimates the height from the counts: two rows, one of them with a description, give 2 * 101
    // + 1 * 86 = 288.
    background->graphics().drawRoundRectComplex(
        0, 0, 606, numberSettings * 101 + numberDescription * 86, 15, 15, 15, 15);
    background->graphics().endFill();
    background->setY(currentY);
    background->setX(17);
    background->setCacheAsBitmap(true);
    return background;
}

std::shared_ptr<rt::TextField> AdvancedSettingsScreen::createTextfield(
    const std::string& titleKey, double currentY) const
{
    auto field = rt::TextField::create();
    field->setDefaultTextFormat(rt::TextFormat("Futura-Bold", 32, 0x7C828D));
    // Uses the font shipped with the application instead of one from the device.
    field->setEmbedFonts(true);
    field->setSelectable(false);
    field->setX(40);
    field->setY(currentY);
    field->setWidth(500);
    field->setHeight(36);
    TranslationManager::setText(field, titleKey);
    field->setCacheAsBitmap(true);
    return field;
}

std::shared_ptr<rt::MovieClip> AdvancedSettingsScreen::createAdvancedSettingsOption(
    const std::shared_ptr<SettingsValue>& option)
{
    auto clip = SymbolLibrary::instance().createAs<rt::MovieClip>("AdvancedSettingsOption");
    TranslationManager::setText(requirePart<rt::TextField>(clip, "textfield"), TITLE_KEY().at(option->getName()));
    {
        auto description = requirePart<rt::TextField>(clip, "description");
        auto key = DESCRIPTION_KEY().find(option->getName());
        if (key != DESCRIPTION_KEY().end())
            TranslationManager::setText(description, key->second);
        else
            description->setVisible(false);
    }
    auto slider = requirePart<rt::MovieClip>(clip, "slider");
    slider->gotoAndStop(option->getValue() ? "On" : "Off");
    std::weak_ptr<AdvancedSettingsScreen> weak = weakSelf(this);
    // The listener is stored on the slider itself, so a strong pointer to the slider would form a
    // cycle and keep it alive. The option is captured strongly; it is the same object as in
    // _registeredOptions, which is how a tap reaches the save.
    std::weak_ptr<rt::MovieClip> weakSlider = slider;
    slider->addEventListener(rt::MouseEvent::CLICK, weak, [weak, weakSlider, option] {
        auto self = weak.lock();
        auto target = weakSlider.lock();
        if (self && target)
            self->onToggleOption(target, option);
    });
    // Taps on the slider's inner parts then count as taps on the slider.
    slider->setMouseChildren(false);
    clip->setCacheAsBitmap(true);
    // The box starts at 17 and the row sits 24 inside it, at 41.
    clip->setX(24 + 17);
    _optionClips.push_back(clip);
    return clip;
}

void AdvancedSettingsScreen::onToggleOption(
    const std::shared_ptr<rt::MovieClip>& slider, const std::shared_ptr<SettingsValue>& option)
{
    // The animation is chosen from the old value, so it comes before the toggle; the tracking
    // comes after it and reports the new one. A switch that was on plays "OnToOff", becomes false
    // and is logged as "off".
    slider->gotoAndPlay(option->getValue() ? "OnToOff" : "OffToOn");
    option->toggleValue();
    trackToggle(*option);
}

void AdvancedSettingsScreen::trackToggle(const SettingsValue& option) const
{
    if (IGame* game = IGame::instance())
        game->logEvent("Toggle Setting " + trackingLabel(option.getName()),
            rt::Value::object({{"value", option.getValue() ? "on" : "off"}}));
}

// Returns a pointer into this screen, so it must not outlive it, or null for an unknown key. Both
// reading in getSettingsValue() and writing in setBackVariables() go through here, which keeps the
// two in step.
bool* AdvancedSettingsScreen::fieldOf(const std::string& key)
{
    if (key == "PUSH")
        return &pushNotificationEnabled;
    if (key == "SOUND")
        return &hasSoundFx;
    if (key == "ANSWER")
        return &opponentGuessEnabled;
    if (key == "CHAT")
        return &chatWithStrangerEnabled;
    if (key == "LOCATION")
        return &showUserLocationEnabled;
    if (key == "GUESS")
        return &postGuessedSongsEnabled;
    if (key == "ONLINE")
        return &onlineStatusEnabled;
    if (key == "DISCOVERY")
        return &localDiscoveryEnabled;
    return nullptr;
}

void AdvancedSettingsScreen::setBackVariables()
{
    // Settings whose rows were not shown have no entry here and keep the value they were
    // constructed with, which back() then saves unchanged.
    for (const auto& option : _registeredOptions) {
        bool* field = fieldOf(option->getName());
        if (!field) {
            Logger::error("Wrong key for advanced settings", option->getName());
            continue;
        }
        *field = option->getValue();
    }
}

void AdvancedSettingsScreen::back()
{
    // A second back while the save is out (the device key, say) would save and leave twice.
    if (_saving)
        return;
    SettingsController* controller = SettingsController::instance();
    if (!controller)
        return;
    // Must come before the calls below, since they read the fields and not the switches.
    setBackVariables();
    controller->setShouldPostOGAction(postGuessedSongsEnabled);
    controller->setShouldShowOpponentAnswer(opponentGuessEnabled);
    controller->saveSoundsFX(hasSoundFx);
    // Two of the four values are inverted, because the stored setting says the opposite of the
    // switch: with stranger chat on, SHOULD_FILTER_CHAT is false, and with the online status on,
    // SHOULD_REMAIN_OFFLINE is false.
    rt::Value data = rt::Value::object({{std::string(SettingsController::SHOULD_PUSH), pushNotificationEnabled},
        {std::string(SettingsController::SHOULD_FILTER_CHAT), !chatWithStrangerEnabled},
        {std::string(SettingsController::SHOULD_SHOW_LOCATION), showUserLocationEnabled},
        {std::string(SettingsController::SHOULD_REMAIN_OFFLINE), !onlineStatusEnabled}});
    // Set before the request goes out, so that an answer arriving during the call itself still
    // clears it afterwards.
    _saving = true;
    std::weak_ptr<AdvancedSettingsScreen> weak = weakSelf(this);
    controller->setShouldSaveAdvanceSettingsOnServer(data, [weak](const rt::Value&, bool saved) {
        if (auto self = weak.lock())
            self->onAdvancedSettingsSaved(saved);
    });
    // Local discovery is not part of the record sent to the server; it is passed to the controller
    // separately, without waiting for the answer.
    controller->setShouldEnableLocalDiscovery(localDiscoveryEnabled);
    ScreenArt::playClick();
}

void AdvancedSettingsScreen::onAdvancedSettingsSaved(bool saved)
{
    // Cleared first, so that the back action works again even if the method returns early below.
    _saving = false;
    IGame* game = IGame::instance();
    if (!game)
        return;
    game->removeLoadingScreen();
    // Back to the menu either way: a refused save has put the record back, so the next visit
    // shows what is stored, not switches that were never saved.
    (void)saved;
    if (game->screenManager())
        game->screenManager()->showPreviousScreen();
}

void AdvancedSettingsScreen::onLeave()
{
    // The built page and its switches stay, so returning from another screen keeps changes that
    // have not been saved yet.
    _scroll = nullptr;
}

} // namespace brimble
