/*
 * Draws a scrolling list of choices and keeps the marked one in step with what the subclass
 * stores. On arrival the fixed parts are built once, then refreshList() draws the rows from
 * choices() and attaches a scroller if none is held. A tap runs choose(), which updates _selected,
 * hands the code to store() and draws the rows again. Leaving drops the scroller, so the next
 * arrival makes a new one.
 */
#include "ui/screens/ChoiceListScreen.h"

#include "art/SymbolLibrary.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "runtime/display/KeyboardEvent.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/TextField.h"
#include "runtime/geom/Matrix.h"
#include "runtime/geom/Rectangle.h"
#include "ui/UIUtils.h"
#include "ui/screens/ScreenArt.h"
#include "ui/scroll/ScrollController.h"

#include <utility>

namespace brimble {

ChoiceListScreen::ChoiceListScreen(Look look)
    : _look(std::move(look))
{
}

void ChoiceListScreen::onArrive()
{
    // A screen opened over this one and closed again brings it back, and it takes the back key and
    // the scrolling again; the page itself is built once.
    _subscriptions.backKey([this](rt::KeyboardEvent&) { onBackButtonClick(); });
    // _header doubles as the sign that the page is built. build() has to come before
    // refreshList(), which reads the header's height and the marked code.
    if (!_header)
        build();
    refreshList();
}

void ChoiceListScreen::onLeave()
{
    // Emptying _scroll is what makes the next refreshList() create a scroller again.
    if (auto scroll = std::exchange(_scroll, nullptr))
        scroll->removeScrollControll();
}

void ChoiceListScreen::build()
{
    auto background = rt::Shape::create();
    rt::Matrix box;
    box.createGradientBox(UIUtils::stageWidth, UIUtils::stageHeight, 0, 0, 0);
    background->graphics().beginGradientFill("radial", {0xE9F1F5, 0xDBE8EE}, {1, 1}, {0, 255}, box, "pad", "rgb", 0);
    background->graphics().drawRect(0, 0, UIUtils::stageWidth, UIUtils::stageHeight);
    background->graphics().endFill();
    background->setCacheAsBitmap(true);
    addChild(background);

    // The art is laid out for DEFAULT_WIDTH: a stage twice as wide gives a scale of 2.
    const double scale = UIUtils::stageWidth / UIUtils::DEFAULT_WIDTH;
    _header = SymbolLibrary::instance().createAs<rt::MovieClip>("MoreHeader");
    _header->setScaleX(scale);
    _header->setScaleY(scale);
    showTitle();
    std::weak_ptr<ChoiceListScreen> weak = weakSelf(this);
    requirePart(_header, "backButton")->addEventListener(rt::MouseEvent::CLICK, weak, [weak] {
        if (auto self = weak.lock())
            self->onBackButtonClick();
    });
    addChild(_header);

    // The list sits inside this scaled holder, so createList() and _look.top work in unscaled
    // units, while the holder's own place and the viewport are in stage units.
    _scrollableContent->setScaleX(scale);
    _scrollableContent->setScaleY(scale);
    _scrollableContent->setY(_header->height());
    addChild(_scrollableContent);

    // Asked only while building; on later stays the mark comes from _selected, which choose()
    // keeps current.
    _selected = currentChoice();
}

void ChoiceListScreen::showTitle()
{
    TranslationManager::setText(requirePart<rt::TextField>(_header, "headerText"), _look.titleKey);
}

void ChoiceListScreen::choose(const std::string& code)
{
    ScreenArt::playClick();
    // Both steps come before the redraw: createList() marks the row by _selected, and choices() is
    // asked again after store() and may depend on what was stored.
    _selected = code;
    store(code);
    refreshList();
}

void ChoiceListScreen::refreshList()
{
    _scrollableContent->removeChildren();
    _listUI = createList();
    _listUI->setY(_look.top);
    _scrollableContent->addChild(_listUI);
    // A redraw after a tap ends here and keeps the scroller with its position; only an arrival
    // goes on.
    if (_scroll)
        return;
    _scroll = ScrollController::create();
    _scroll->horizontalScrollingEnabled = false;
    const double headerHeight = _header->height();
    // The viewport is the stage less the header: with a header 100 high on a stage of 960 it
    // starts at 100 and is 860 high.
    rt::Rectangle viewport(0, headerHeight, UIUtils::stageWidth, UIUtils::stageHeight - headerHeight);
    _scroll->addScrollControll(_scrollableContent,
        std::static_pointer_cast<rt::DisplayObjectContainer>(sharedDisplayObject()), viewport, std::nullopt, -1);
    // Extra room is added to the measured content, so bounds 400 high with a bottomRoom of 50
    // scroll as 450.
    if (auto bounds = _scroll->contentBounds()) {
        bounds->height += _look.bottomRoom;
        _scroll->setContentRect(bounds, false);
    }
}

std::shared_ptr<rt::Sprite> ChoiceListScreen::createList()
{
    auto rows = rt::Sprite::create();
    rows->setName(_look.rowsName);
    std::weak_ptr<ChoiceListScreen> weak = weakSelf(this);
    // Running sum of the row heights, used as each row's y: three rows of 105 stand at 0, 105 and
    // 210 and leave 315 for the frame.
    double listHeight = 0;
    for (const Choice& choice : choices()) {
        auto row = SymbolLibrary::instance().createAs<rt::MovieClip>("LanguageListMiddle");
        FontManager::setFormatedText(requirePart<rt::TextField>(row, "textfield"), choice.label);
        row->setY(listHeight);
        // Frame 2 shows the mark, and that row gets no listener. If no code equals _selected, no
        // row is marked and all of them take taps.
        if (choice.code == _selected) {
            row->gotoAndStop(2);
        } else {
            row->gotoAndStop(1);
            row->setMember("localeCode", choice.code);
            row->addEventListener(rt::MouseEvent::CLICK, weak, [weak, code = choice.code] {
                if (auto self = weak.lock())
                    self->choose(code);
            });
        }
        // Makes the row itself the target of a click, not the text field inside it.
        row->setMouseChildren(false);
        rows->addChild(row);
        listHeight += row->height();
    }

    auto frame = rt::Shape::create();
    frame->graphics().lineStyle(2, 0x99B1BD, 1, false, "normal", "", "", 3);
    frame->graphics().beginFill(0xEFF5F8, 1);
    frame->graphics().drawRoundRect(0, 0, 610, listHeight, 20, 20);
    frame->graphics().endFill();
    frame->setName("frame");
    // The rows' corners are cut to the frame's inside.
    auto mask = rt::Shape::create();
    mask->graphics().lineStyle(2, 0x99B1BD, 1, false, "normal", "", "", 3);
    mask->graphics().beginFill(0xFFFFFF, 1);
    // Inset by 2 on each side: 610 becomes 606, and a list height of 315 becomes 311.
    mask->graphics().drawRoundRect(2, 2, 606, listHeight - 4, 20, 20);
    mask->graphics().endFill();
    // As a child of the rows the mask shares their coordinates and scrolls with them. It is also
    // counted among the holder's children.
    rows->addChild(mask);
    rows->setMask(mask);

    auto list = rt::Sprite::create();
    list->addChild(frame);
    list->addChild(rows);
    // The width is read after the frame and rows are in; before that the list would measure as
    // empty.
    list->setX((UIUtils::DEFAULT_WIDTH - list->width()) / 2);
    ScreenArt::setListShadow(list);
    return list;
}

} // namespace brimble
