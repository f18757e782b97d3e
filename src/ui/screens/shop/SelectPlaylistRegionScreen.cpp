#include "ui/screens/shop/SelectPlaylistRegionScreen.h"

#include "art/SymbolLibrary.h"
#include "core/seams/IGame.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/controller/MusicShopController.h"
#include "logic/controller/RegionController.h"
#include "logic/controller/ShopController.h"
#include "runtime/display/KeyboardEvent.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/TextField.h"
#include "runtime/geom/Matrix.h"
#include "runtime/loop/Event.h"
#include "ui/UIUtils.h"
#include "ui/popups/ScreenRegistry.h"
#include "ui/screens/ScreenArt.h"
#include "ui/scroll/ScrollController.h"
#include "ui/shop/ShopClasses.h"

#include <algorithm>

namespace brimble {

std::shared_ptr<SelectPlaylistRegionScreen> SelectPlaylistRegionScreen::create()
{
    std::shared_ptr<SelectPlaylistRegionScreen> screen(new SelectPlaylistRegionScreen());
    return screen;
}

const rt::ClassInfo& SelectPlaylistRegionScreen::classInfo() const
{
    static const rt::ClassInfo& info = ShopClasses::declare(
        ScreenRegistry::instance().SelectPlaylistRegionScreen.qualifiedName, nullptr, [] { return create(); });
    return info;
}

void SelectPlaylistRegionScreen::registerScreen(ScreenRegistry& registry)
{
    ShopClasses::declare(registry.SelectPlaylistRegionScreen.qualifiedName, nullptr, [] { return create(); });
    registry.SelectPlaylistRegionScreen.factory = [] { return create(); };
}

void SelectPlaylistRegionScreen::onAddedToStage()
{
    std::weak_ptr<SelectPlaylistRegionScreen> weak
        = std::static_pointer_cast<SelectPlaylistRegionScreen>(sharedDisplayObject());
    // Leaving the stage gives up the back key and the scrolling; a screen opened over this one
    // and closed again brings it back, and it takes them again. The page is built once.
    _subscriptions.backKey([this](rt::KeyboardEvent&) { onBackButtonClick(); });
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
    TranslationManager::setText(
        requirePart<rt::TextField>(_header, "headerText"), "SELECT_REGION_TITLE", rt::Value::null(), true, true);
    requirePart(_header, "backButton")->addEventListener(rt::MouseEvent::CLICK, weak, [weak] {
        if (auto me = weak.lock())
            me->onBackButtonClick();
    });
    addChild(_header);

    _scrollableContent->setScaleX(_scale);
    _scrollableContent->setScaleY(_scale);
    _scrollableContent->setY(_header->height());
    addChild(_scrollableContent);

    RegionController* regions = RegionController::instance();
    _selectedLocale = regions ? regions->getSelectedRegion() : std::string("en-US");
    refreshList();
}

void SelectPlaylistRegionScreen::refreshList()
{
    _scrollableContent->removeChildren();
    _localeListUI = createLocaleList();
    _localeListUI->setY(30);
    _scrollableContent->addChild(_localeListUI);
    if (_scroll)
        return;
    _scroll = ScrollController::create();
    _scroll->horizontalScrollingEnabled = false;
    rt::Rectangle viewport(0, _header->height(), UIUtils::stageWidth, UIUtils::stageHeight - _header->height());
    _scroll->addScrollControll(_scrollableContent,
        std::static_pointer_cast<rt::DisplayObjectContainer>(sharedDisplayObject()), viewport, std::nullopt, -1);
    if (auto bounds = _scroll->contentBounds()) {
        bounds->height += 50;
        _scroll->setContentRect(bounds, false);
    }
}

std::shared_ptr<rt::Sprite> SelectPlaylistRegionScreen::createLocaleList()
{
    std::vector<std::string> codes;
    MusicShopController* catalogue = MusicShopController::instance();
    if (catalogue)
        codes = catalogue->availableLocales();
    std::stable_sort(codes.begin(), codes.end(),
        [](const std::string& a, const std::string& b) { return ShopController::sortWithCountryNames(a, b) < 0; });

    auto rows = rt::Sprite::create();
    rows->setName("rows");
    std::weak_ptr<SelectPlaylistRegionScreen> weak
        = std::static_pointer_cast<SelectPlaylistRegionScreen>(sharedDisplayObject());
    double y = 0;
    double rowHeight = 0;
    int n = 0;
    for (const std::string& code : codes) {
        auto playlists = catalogue ? catalogue->getPlaylistsByLocale(code) : nullptr;
        if (!playlists || playlists->empty())
            continue;
        auto row = SymbolLibrary::instance().createAs<rt::MovieClip>("LanguageListMiddle");
        const rt::Value* name = TranslationManager::COUNTRY_NAMES().isObject()
            ? TranslationManager::COUNTRY_NAMES().asObject()->find(code)
            : nullptr;
        FontManager::setFormatedText(requirePart<rt::TextField>(row, "textfield"), name ? name->toString() : code);
        row->setY(y);
        if (code == _selectedLocale) {
            row->gotoAndStop(2);
        } else {
            row->gotoAndStop(1);
            row->setMember("localeCode", code);
            row->addEventListener(rt::MouseEvent::CLICK, weak, [weak, code] {
                if (auto me = weak.lock())
                    me->onChangeRegion(code);
            });
        }
        row->setMouseChildren(false);
        rows->addChild(row);
        rowHeight = row->height();
        y += rowHeight;
        ++n;
    }
    const double listHeight = n * rowHeight;
    auto frame = rt::Shape::create();
    frame->graphics().lineStyle(2, 0x99B1BD, 1, false, "normal", "", "", 3);
    frame->graphics().beginFill(0xEFF5F8, 1);
    frame->graphics().drawRoundRect(0, 0, 610, listHeight, 20, 20);
    frame->graphics().endFill();
    auto mask = rt::Shape::create();
    mask->graphics().lineStyle(2, 0x99B1BD, 1, false, "normal", "", "", 3);
    mask->graphics().beginFill(0xFFFFFF, 1);
    mask->graphics().drawRoundRect(2, 2, 606, listHeight - 4, 20, 20);
    mask->graphics().endFill();
    rows->addChild(mask);
    rows->setMask(mask);

    auto list = rt::Sprite::create();
    list->addChild(frame);
    list->addChild(rows);
    list->setX((UIUtils::DEFAULT_WIDTH - list->width()) * 0.5);
    ScreenArt::setListShadow(list);
    return list;
}

void SelectPlaylistRegionScreen::onChangeRegion(const std::string& code)
{
    ScreenArt::playClick();
    _selectedLocale = code;
    if (RegionController* regions = RegionController::instance())
        regions->setSelectedRegion(_selectedLocale);
    refreshList();
}

void SelectPlaylistRegionScreen::onBackButtonClick()
{
    ScreenArt::playClick();
    if (IGame* game = IGame::instance(); game && game->screenManager())
        game->screenManager()->showPreviousScreen();
}

void SelectPlaylistRegionScreen::onRemovedFromStage()
{
    if (_scroll) {
        _scroll->removeScrollControll();
        _scroll = nullptr;
    }
}

} // namespace brimble
