#include "ui/screens/SelectLocaleScreen.h"

#include "art/SymbolLibrary.h"
#include "core/seams/IGame.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/controller/SettingsController.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/TextField.h"
#include "runtime/geom/Matrix.h"
#include "runtime/loop/Event.h"
#include "ui/MobileUIUtils.h"
#include "ui/SoundBundler.h"
#include "ui/SoundManager.h"
#include "ui/UIUtils.h"
#include "ui/generic/AbstractScreen.h"
#include "ui/popups/ScreenRegistry.h"
#include "ui/screens/ScreenArt.h"
#include "ui/scroll/ScrollController.h"

namespace brimble {

namespace {

constexpr double ROW_HEIGHT = 105;

} // namespace

std::shared_ptr<SelectLocaleScreen> SelectLocaleScreen::create()
{
    std::shared_ptr<SelectLocaleScreen> screen(new SelectLocaleScreen());
    return screen;
}

const rt::ClassInfo& SelectLocaleScreen::classInfo() const
{
    static const rt::ClassInfo& info = AbstractScreen::registerScreenClass(
        ScreenRegistry::instance().SelectLocaleScreen.qualifiedName, [] { return create(); });
    return info;
}

void SelectLocaleScreen::registerScreen(ScreenRegistry& registry)
{
    // Known by name before the manager asks whether a screen is this one, without building one.
    AbstractScreen::registerScreenClass(registry.SelectLocaleScreen.qualifiedName, [] { return create(); });
    registry.SelectLocaleScreen.factory = [] { return create(); };
}

void SelectLocaleScreen::onAddedToStage()
{
    std::weak_ptr<SelectLocaleScreen> weak = std::static_pointer_cast<SelectLocaleScreen>(sharedDisplayObject());
    // Leaving the stage gives up the back key and the scrolling; a screen opened over this one
    // and closed again brings it back, and it takes them again. The page is built once.
    MobileUIUtils::registerBackButtonForAndroid([weak](rt::KeyboardEvent&) {
        if (auto self = weak.lock())
            self->onBackButtonClick();
    });
    if (_header) {
        refreshList();
        return;
    }

    auto background = rt::Shape::create();
    rt::Matrix box;
    box.createGradientBox(UIUtils::stageWidth, UIUtils::stageHeight, 0, 0, 0);
    background->graphics().beginGradientFill("radial", {0xE9F1F5, 0xDBE8EE}, {1, 1}, {0, 255}, box, "pad", "rgb", 0);
    background->graphics().drawRect(0, 0, UIUtils::stageWidth, UIUtils::stageHeight);
    background->graphics().endFill();
    background->setCacheAsBitmap(true);
    addChild(background);

    _scale = UIUtils::stageWidth / UIUtils::DEFAULT_WIDTH;
    _header = SymbolLibrary::instance().createAs<rt::MovieClip>("MoreHeader");
    _header->setScaleX(_scale);
    _header->setScaleY(_scale);
    TranslationManager::setText(requirePart<rt::TextField>(_header, "headerText"), "LOCALE_HEADER");
    requirePart(_header, "backButton")->addEventListener(rt::MouseEvent::CLICK, weak, [weak] {
        if (auto self = weak.lock())
            self->onBackButtonClick();
    });
    addChild(_header);

    _scrollableContent->setScaleX(_scale);
    _scrollableContent->setScaleY(_scale);
    _scrollableContent->setY(_header->height());
    addChild(_scrollableContent);

    _selectedLocale = TranslationManager::getCurrentLocale();
    refreshList();
}

void SelectLocaleScreen::refreshList()
{
    _scrollableContent->removeChildren();
    _localeListUI = createLocaleList();
    _localeListUI->setY(40);
    _scrollableContent->addChild(_localeListUI);
    if (!_scroll) {
        _scroll = ScrollController::create();
        MobileUIUtils::setupVerticalScrollController(_scroll, _scrollableContent,
            std::static_pointer_cast<rt::DisplayObjectContainer>(sharedDisplayObject()), _header->height());
    }
}

std::shared_ptr<rt::Sprite> SelectLocaleScreen::createLocaleList()
{
    const auto& locales = TranslationManager::SUPPORTED_LOCALE();
    const double n = static_cast<double>(locales.size());
    auto container = rt::Sprite::create();
    auto frame = rt::Shape::create();
    frame->graphics().lineStyle(2, 0x99B1BD, 1, false, "normal", "", "", 3);
    frame->graphics().beginFill(0xEFF5F8, 1);
    frame->graphics().drawRoundRect(0, 0, 610, n * ROW_HEIGHT, 20, 20);
    frame->graphics().endFill();
    frame->setName("frame");
    container->addChild(frame);

    auto list = rt::Sprite::create();
    list->setName("list");
    auto mask = rt::Shape::create();
    mask->graphics().lineStyle(2, 0x99B1BD, 1, false, "normal", "", "", 3);
    mask->graphics().beginFill(0xFFFFFF, 1);
    mask->graphics().drawRoundRect(2, 2, 606, n * ROW_HEIGHT - 4, 20, 20);
    mask->graphics().endFill();
    list->addChild(mask);
    list->setMask(mask);

    std::weak_ptr<SelectLocaleScreen> weak = std::static_pointer_cast<SelectLocaleScreen>(sharedDisplayObject());
    double y = 0;
    for (const std::string& code : locales) {
        auto row = SymbolLibrary::instance().createAs<rt::MovieClip>("LanguageListMiddle");
        FontManager::setFormatedText(
            requirePart<rt::TextField>(row, "textfield"), TranslationManager::LOCALE_NAMES().get(code).toString());
        row->setY(y);
        if (code == _selectedLocale) {
            row->gotoAndStop(2);
        } else {
            row->gotoAndStop(1);
            row->setMember("localeCode", code);
            row->addEventListener(rt::MouseEvent::CLICK, weak, [weak, code] {
                if (auto self = weak.lock())
                    self->onChangeLocale(code);
            });
        }
        row->setMouseChildren(false);
        list->addChild(row);
        y += row->height();
    }
    container->addChild(list);
    container->setX((UIUtils::DEFAULT_WIDTH - container->width()) / 2);
    ScreenArt::setListShadow(container);
    return container;
}

void SelectLocaleScreen::onChangeLocale(const std::string& code)
{
    ScreenArt::playClick();
    _selectedLocale = code;
    SettingsController::setLanguage(_selectedLocale);
    refreshList();
    TranslationManager::setText(requirePart<rt::TextField>(_header, "headerText"), "LOCALE_HEADER");
}

void SelectLocaleScreen::onBackButtonClick()
{
    ScreenArt::playClick();
    IGame* game = IGame::instance();
    if (game)
        game->showMainScreen();
    if (SettingsController* controller = SettingsController::instance())
        controller->showSettingsScreen();
}

void SelectLocaleScreen::onRemovedFromStage()
{
    if (_scroll) {
        _scroll->removeScrollControll();
        _scroll = nullptr;
    }
    MobileUIUtils::unRegisterBackButtonForAndroid();
}

} // namespace brimble
