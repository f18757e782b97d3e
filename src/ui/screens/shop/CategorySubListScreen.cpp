/*
 * Lists the children of one category as tappable rows on a panel. create() takes the children
 * over, setup() stacks the rows while adding up their heights, sizes the panel and the background
 * from the sum and finally attaches a scroller. The header must exist before setup(), since
 * content and viewport are placed by its height.
 */
#include "ui/screens/shop/CategorySubListScreen.h"

#include "art/SymbolLibrary.h"
#include "core/seams/ScreenDeclaration.h"
#include "core/seams/ScreenRegistry.h"
#include "logic/vo/MusicShopCategory.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "ui/UIUtils.h"
#include "ui/screens/ScreenArt.h"
#include "ui/scroll/ScrollController.h"
#include "ui/shop/BrowseCategoryList.h"

#include <algorithm>

namespace brimble {

std::shared_ptr<CategorySubListScreen> CategorySubListScreen::create(const std::shared_ptr<MusicShopCategory>& category)
{
    std::shared_ptr<CategorySubListScreen> screen(new CategorySubListScreen());
    // Without a category the list stays empty and the screen shows no rows.
    if (category)
        screen->_categories = category->children();
    return screen;
}

const rt::ClassInfo& CategorySubListScreen::classInfo() const
{
    static const rt::ClassInfo& info
        = declareScreenClass(ScreenRegistry::instance().CategorySubListScreen.qualifiedName, &baseClassInfo());
    return info;
}

void CategorySubListScreen::registerScreen(ScreenRegistry& registry)
{
    declareScreenClass(registry.CategorySubListScreen.qualifiedName, &baseClassInfo());
    registry.CategorySubListScreen.factory
        = [](const std::shared_ptr<MusicShopCategory>& category) { return create(category); };
}

void CategorySubListScreen::setup()
{
    const double r = UIUtils::scaleRatio;
    _screen = rt::MovieClip::create();
    _screen->setY(_header->height());
    _screen->setScaleX(r);
    _screen->setScaleY(r);
    auto background = rt::Sprite::create();
    _screen->addChild(background);
    auto panel = SymbolLibrary::instance().createAs<rt::MovieClip>("playlistListBg");
    panel->setY(15 * r);
    _screen->addChild(panel);
    // Runs down the rows from the panel's top: with r at 1 and three rows 80 high, they sit at 15,
    // 95 and 175, and y ends at 255.
    double y = 15 * r;
    for (std::size_t i = 0; i < _categories.size(); ++i) {
        const auto& category = _categories[i];
        auto row = SymbolLibrary::instance().createAs<rt::MovieClip>("categoryListItem");
        requirePart<rt::TextField>(row, "label")->setText(category->label().value_or(""));
        row->setName(std::to_string(i));
        row->setY(y);
        const double height = row->height();
        _screen->addChild(row);
        // The first row loses its white line and the last its gray one; a single row loses both.
        if (i == 0)
            requirePart(row, "whiteLine")->setVisible(false);
        if (i + 1 == _categories.size())
            requirePart(row, "grayLine")->setVisible(false);
        // Taps on the label or a line then count as taps on the row itself.
        row->setMouseChildren(false);
        // Held weakly, so a handler never prolongs the category's life; once it is gone a tap only
        // clicks.
        std::weak_ptr<MusicShopCategory> weakCategory = category;
        _subscriptions.click(row, [weakCategory] {
            ScreenArt::playClick();
            if (auto c = weakCategory.lock())
                BrowseCategoryList::onClickItem(c);
        });
        y += height;
    }
    // Taking the starting offset off leaves the rows alone: 255 - 15 = 240 in the example above,
    // and 0 without rows.
    panel->setHeight(y - 15 * r);
    // Centred before the background is drawn, because the background's full design width would
    // otherwise count in the measured width and shift the rows.
    _screen->setX((UIUtils::stageWidth - _screen->width()) * 0.5);
    background->graphics().beginFill(0xE8F0F4, 1);
    background->graphics().drawRect(
        0, 0, UIUtils::DEFAULT_WIDTH, std::max(UIUtils::DEFAULT_HEIGHT, panel->y() + panel->height()));
    background->graphics().endFill();
    setupScrollController();
}

void CategorySubListScreen::setupScrollController()
{
    // The scroller of an earlier display goes with its content.
    if (_scroll)
        _scroll->removeScrollControll();
    _scroll = ScrollController::create();
    _scroll->horizontalScrollingEnabled = false;
    rt::Rectangle viewport(0, _header->height(), UIUtils::stageWidth, UIUtils::stageHeight - _header->height());
    // Starts 5 to the left and is 5 wider, so the right edge stays at the content's width.
    rt::Rectangle contentRect(-5, 0, _screen->width() + 5, _screen->height());
    _scroll->addScrollControll(_screen, std::static_pointer_cast<rt::DisplayObjectContainer>(sharedDisplayObject()),
        viewport, contentRect, -1);
}

// The rows stay in the content after leaving; only the scroller goes, and setup() makes another.
void CategorySubListScreen::onLeave()
{
    GenericShopScreen::onLeave();
    if (_scroll) {
        _scroll->removeScrollControll();
        _scroll = nullptr;
    }
}

} // namespace brimble
