/*
 * Shows the category list in a scaled page below the shop header and lets it scroll vertically.
 * setup makes the page anew each time: first the containers, then the list and its background,
 * with the scroller fitted to the measured content in between. The header must exist by then,
 * because its height places the page and limits the viewport. onLeave takes the scroller down
 * again.
 */
#include "ui/screens/shop/PlaylistBrowseScreen.h"

#include "core/seams/ScreenDeclaration.h"
#include "core/seams/ScreenRegistry.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/loop/Event.h"
#include "ui/UIUtils.h"
#include "ui/scroll/ScrollController.h"
#include "ui/shop/BrowseCategoryList.h"

namespace brimble {

std::shared_ptr<PlaylistBrowseScreen> PlaylistBrowseScreen::create()
{
    std::shared_ptr<PlaylistBrowseScreen> screen(new PlaylistBrowseScreen());
    return screen;
}

const rt::ClassInfo& PlaylistBrowseScreen::classInfo() const
{
    static const rt::ClassInfo& info = declareScreenClass(
        ScreenRegistry::instance().PlaylistBrowseScreen.qualifiedName, &baseClassInfo(), [] { return create(); });
    return info;
}

void PlaylistBrowseScreen::registerScreen(ScreenRegistry& registry)
{
    declareScreenClass(registry.PlaylistBrowseScreen.qualifiedName, &baseClassInfo(), [] { return create(); });
    registry.PlaylistBrowseScreen.factory = [] { return create(); };
}

void PlaylistBrowseScreen::setup()
{
    doCreate();
    createCategoryList();
    // The local tab shows the region chosen meanwhile (the region page lies over this one).
    _categoryList->resetLocale();
}

void PlaylistBrowseScreen::doCreate()
{
    if (!_screen)
        _screen = rt::MovieClip::create();
    // _screen is reused between displays, so the old containers must go before new ones are added.
    _screen->removeChildren();
    const double s = UIUtils::stageWidth / UIUtils::DEFAULT_WIDTH;
    _screen->setScaleX(s);
    _screen->setScaleY(s);
    _screen->setY(_header->height());
    _scrollContainer = rt::Sprite::create();
    _screen->addChild(_scrollContainer);
    _bgContainer = rt::Sprite::create();
    _scrollContainer->addChild(_bgContainer);
}

void PlaylistBrowseScreen::createCategoryList()
{
    _scrollContainer->removeChildren();
    _bgContainer->graphics().clear();
    // Added before the list, so that the background lies beneath it.
    _scrollContainer->addChild(_bgContainer);
    _categoryList = BrowseCategoryList::create();
    _categoryList->setX(15);
    _categoryList->setY(20);
    _scrollContainer->addChild(_categoryList);
    // Leaves 15 units below the list: at y 20 with a height of 400, the shape gets 435.
    _scrollContainer->addChild(UIUtils::createPaddingShape(_categoryList->y() + _categoryList->height() + 15));
    resetScroller();
    _bgContainer->graphics().beginFill(0xE8F0F4, 1);
    // The old fill was cleared above, so this height comes from the list and its padding, not from
    // an earlier background.
    _bgContainer->graphics().drawRect(0, 0, 640, _scrollContainer->height());
    _bgContainer->graphics().endFill();
}

void PlaylistBrowseScreen::resetScroller()
{
    // The old controller is detached before it is replaced, so two never drive the same container.
    if (_scroll) {
        _scroll->removeScrollControll();
        _scroll = nullptr;
    }
    const double s = UIUtils::stageWidth / UIUtils::DEFAULT_WIDTH;
    _scroll = ScrollController::create();
    _scroll->horizontalScrollingEnabled = false;
    // The viewport is in the page's own units, hence the division: at scale 2, 1000 stage pixels
    // below the header become 500 units.
    rt::Rectangle viewport(0, 0, UIUtils::stageWidth / s, (UIUtils::stageHeight - _header->height()) / s);
    rt::Rectangle contentRect(0, 0, _scrollContainer->width(), _scrollContainer->height());
    _scroll->addScrollControll(_scrollContainer, _screen, viewport, contentRect, 1);
}

void PlaylistBrowseScreen::onLeave()
{
    GenericShopScreen::onLeave();
    if (_scroll) {
        _scroll->removeScrollControll();
        _scroll = nullptr;
    }
}

} // namespace brimble
