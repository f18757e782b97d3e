/*
 * Builds a scrollable column with a back button and one button per interstitial, and asks the
 * screen manager for the chosen one. The column is made on the first arrival and kept in
 * `_scrollableContent`, while a new scroll controller is attached on each arrival. The buttons
 * look the manager up at the moment of the release, so they hold no pointer to it.
 */
#include "ui/screens/InterstitialList.h"

#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/seams/ScreenDeclaration.h"
#include "core/seams/ScreenRegistry.h"
#include "logic/interstitials/Interstitial.h"
#include "logic/interstitials/InterstitialsDefinition.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/TextField.h"
#include "runtime/text/TextFormat.h"
#include "ui/MobileUIUtils.h"
#include "ui/UIUtils.h"
#include "ui/generic/AbstractScreen.h"
#include "ui/scroll/ScrollController.h"

namespace brimble {

namespace {

// The pointer is borrowed and may be null; callers test it and use it at once.
IScreenManager* screens()
{
    IGame* game = IGame::instance();
    return game ? game->screenManager().get() : nullptr;
}

// The position is relative to the button that takes the field. With no `color` the format leaves
// the colour unset, and centring depends on the width that the caller sets afterwards.
std::shared_ptr<rt::TextField> label(const std::string& text, double x, double y, std::optional<std::uint32_t> color)
{
    auto field = rt::TextField::create();
    rt::TextFormat format(std::nullopt, 30, color);
    format.align = "center";
    field->setDefaultTextFormat(format);
    field->setSelectable(false);
    field->setText(text);
    field->setX(x);
    field->setY(y);
    return field;
}

// A drawn button of the list, reacting on the pointer's release.
class ListButton : public rt::Sprite {
public:
    static std::shared_ptr<ListButton> create(std::uint32_t fill, const rt::Rectangle& box, double corner,
        const std::shared_ptr<rt::TextField>& caption, std::function<void()> onUp)
    {
        std::shared_ptr<ListButton> b(new ListButton());
        b->button->setName("button");
        b->button->graphics().beginFill(fill, 1);
        b->button->graphics().drawRoundRect(box.x, box.y, box.width, box.height, corner, corner);
        b->button->graphics().endFill();
        b->button->addChild(caption);
        b->addChild(b->button);
        // The listener sits on the outer sprite, which draws nothing itself, so it answers for the
        // drawn child and its caption.
        b->addEventListener(rt::MouseEvent::MOUSE_UP, std::move(onUp));
        return b;
    }
    std::shared_ptr<rt::Sprite> button {rt::Sprite::create()};
};

} // namespace

std::shared_ptr<InterstitialList> InterstitialList::create()
{
    // The constructor is private, so `std::make_shared` could not reach it.
    return std::shared_ptr<InterstitialList>(new InterstitialList());
}

const rt::ClassInfo& InterstitialList::classInfo() const
{
    static const rt::ClassInfo& info = declareScreenClass(
        ScreenRegistry::instance().InterstitialList.qualifiedName, nullptr, [] { return create(); });
    return info;
}

void InterstitialList::registerScreen(ScreenRegistry& registry)
{
    // Known by name before the manager asks whether a screen is this one, without building one.
    declareScreenClass(registry.InterstitialList.qualifiedName, nullptr, [] { return create(); });
    registry.InterstitialList.factory = [] { return create(); };
}

void InterstitialList::onArrive()
{
    // The list is built on the first stay; the scrolling is each stay's.
    if (!_scrollableContent)
        build();
    _scrollController = ScrollController::create();
    MobileUIUtils::setupVerticalScrollController(_scrollController, _scrollableContent,
        std::static_pointer_cast<rt::DisplayObjectContainer>(sharedDisplayObject()), 0);
    // The closure keeps its own reference to the controller, so the removal still works after
    // `onLeave` has cleared the member.
    _subscriptions.own([scroll = _scrollController] { scroll->removeScrollControll(); });
}

void InterstitialList::build()
{
    _scrollableContent = rt::Sprite::create();
    // Positions and sizes below are in units of the default width; this factor fits the whole
    // column to the stage.
    const double s = UIUtils::stageWidth / UIUtils::DEFAULT_WIDTH;
    _scrollableContent->setScaleX(s);
    _scrollableContent->setScaleY(s);
    // The table is read once, so later stays show the same rows.
    auto interstitials = InterstitialsDefinition::getInterstitials();

    auto backCaption = label("<BACK", 30, 10, 0xFFFFFF);
    // A text field's default 100 cuts the caption at size 30: it spans the button from its x on.
    backCaption->setWidth(180);
    _scrollableContent->addChild(ListButton::create(0x333333, rt::Rectangle(20, 5, 200, 60), 10, backCaption, [] {
        Logger::debug("MOUSE");
        if (IScreenManager* manager = screens())
            manager->showPreviousScreen();
    }));
    for (std::size_t i = 0; i < interstitials.size(); ++i) {
        // Each closure copies this pointer and can show its interstitial long after the loop has
        // ended.
        auto interstitial = interstitials[i];
        auto caption = label(interstitial->id(), 10, 5, std::nullopt);
        caption->setWidth(400);
        auto button = ListButton::create(0xD4D4D4, rt::Rectangle(0, 0, 500, 40), 10, caption, [interstitial] {
            Logger::debug("MOUSE: " + interstitial->id());
            if (IScreenManager* manager = screens())
                manager->showInterstitial(interstitial);
        });
        button->setX(20);
        // Rows start at 80, below the back button's end at 65, and follow every 100 units: the
        // third one (i = 2) lies at 280 and ends at 320.
        button->setY(80 + 100 * static_cast<double>(i));
        _scrollableContent->addChild(button);
    }
    addChild(_scrollableContent);
}

void InterstitialList::onLeave()
{
    _scrollController = nullptr;
}

} // namespace brimble
