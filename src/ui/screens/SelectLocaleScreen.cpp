/*
 * Supplies the language-specific parts of a choice list: the rows, the marked row and what happens
 * on a choice. ChoiceListScreen does the drawing and calls back through the private overrides,
 * while TranslationManager holds the current language and SettingsController changes it.
 * registerScreen() lets the screen manager create the page by name.
 */
#include "ui/screens/SelectLocaleScreen.h"

#include "core/seams/IGame.h"
#include "core/seams/ScreenDeclaration.h"
#include "core/seams/ScreenRegistry.h"
#include "core/translations/TranslationManager.h"
#include "logic/controller/SettingsController.h"
#include "ui/generic/AbstractScreen.h"
#include "ui/screens/ScreenArt.h"

namespace brimble {

std::shared_ptr<SelectLocaleScreen> SelectLocaleScreen::create()
{
    std::shared_ptr<SelectLocaleScreen> screen(new SelectLocaleScreen());
    return screen;
}

SelectLocaleScreen::SelectLocaleScreen()
    : ChoiceListScreen({.titleKey = "LOCALE_HEADER", .rowsName = "list", .top = 40, .bottomRoom = 90})
{
}

const rt::ClassInfo& SelectLocaleScreen::classInfo() const
{
    static const rt::ClassInfo& info = declareScreenClass(
        ScreenRegistry::instance().SelectLocaleScreen.qualifiedName, nullptr, [] { return create(); });
    return info;
}

void SelectLocaleScreen::registerScreen(ScreenRegistry& registry)
{
    // Known by name before the manager asks whether a screen is this one, without building one.
    declareScreenClass(registry.SelectLocaleScreen.qualifiedName, nullptr, [] { return create(); });
    registry.SelectLocaleScreen.factory = [] { return create(); };
}

std::string SelectLocaleScreen::currentChoice() const
{
    return TranslationManager::getCurrentLocale();
}

std::vector<ChoiceListScreen::Choice> SelectLocaleScreen::choices() const
{
    std::vector<Choice> rows;
    // Row order is the order of the supported codes.
    for (const std::string& code : TranslationManager::SUPPORTED_LOCALE())
        rows.push_back({code, TranslationManager::LOCALE_NAMES().get(code).toString()});
    return rows;
}

void SelectLocaleScreen::store(const std::string& code)
{
    SettingsController::setLanguage(code);
    // The title comes after setLanguage(), so that it is drawn from the newly loaded texts.
    showTitle();
}

void SelectLocaleScreen::onBackButtonClick()
{
    ScreenArt::playClick();
    IGame* game = IGame::instance();
    if (game)
        game->showMainScreen();
    // The home screen comes first, then the menu over it; reversed, the player would end on the
    // home screen.
    if (SettingsController* controller = SettingsController::instance())
        controller->showSettingsScreen();
}

} // namespace brimble
