/*
 * Shows the packs as rows with price buttons and passes a tapped pack to the ShopController. The
 * backdrop is made once, while each arrival replaces the whole container of rows. Every button
 * carries its pack's index in _powerupsList, which onBuy() checks and uses to find the pack, so
 * the list must keep its order while the buttons are shown.
 */
#include "ui/tab/PowerUpList.h"

#include "art/SymbolLibrary.h"
#include "logic/controller/ShopController.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/TextField.h"
#include "runtime/values/Number.h"
#include "ui/SoundBundler.h"
#include "ui/SoundManager.h"
#include "ui/UIUtils.h"
#include "ui/generic/Screen.h"
#include "ui/screens/ScreenArt.h"

namespace brimble {

std::shared_ptr<PowerUpList> PowerUpList::create(PowerUpPacks powerupsList)
{
    return std::shared_ptr<PowerUpList>(new PowerUpList(std::move(powerupsList)));
}

void PowerUpList::onFirstArrival()
{
    // Fully transparent, drawn only to give the tab the design size.
    auto background = rt::Shape::create();
    background->graphics().beginFill(0x000000, 0);
    background->graphics().drawRect(0, 0, UIUtils::DEFAULT_WIDTH, UIUtils::DEFAULT_HEIGHT);
    background->graphics().endFill();
    addChild(background);
}

void PowerUpList::onArrive()
{
    addPowerUpListToDisplayList();
}

void PowerUpList::addPowerUpListToDisplayList()
{
    // The old container is removed only if it is still a child of this part; on the first arrival
    // there is none.
    if (_powerUpContainer && _powerUpContainer->parent().get() == this) {
        removeChild(_powerUpContainer);
        _powerUpContainer->removeChildren();
        _powerUpContainer = nullptr;
    }
    _powerUpContainer = createPowerUpList();
    _powerUpContainer->setX((UIUtils::DEFAULT_WIDTH - _powerUpContainer->width()) * 0.5);
    _powerUpContainer->setY(15);
    addChild(_powerUpContainer);
}

std::shared_ptr<rt::Sprite> PowerUpList::createPowerUpList()
{
    auto container = rt::Sprite::create();
    const std::size_t n = _powerupsList.size();
    auto panel = rt::Shape::create();
    panel->graphics().lineStyle(2, 0x99B1BD, 1);
    panel->graphics().beginFill(0xEFF5F8, 1);
    // Ten units of padding plus 102 per pack: three packs give a height of 316.
    panel->graphics().drawRoundRect(0, 0, 610, 10 + 102 * static_cast<double>(n), 20, 20);
    panel->graphics().endFill();
    container->addChild(panel);

    double y = 10;
    for (std::size_t i = 0; i < n; ++i) {
        const PowerUpPack& offer = _powerupsList[i];
        auto row = SymbolLibrary::instance().createAs<rt::MovieClip>("PowerUpItem");
        if (!row)
            break;
        // Measured before the lines are added, as they make the row taller and would push the
        // second line too low.
        const double rowHeight = row->height();
        if (i + 1 < n) {
            // A darker line with a white one 2 units below it separates this row from the next;
            // the last row has none.
            for (auto [colour, below] : {std::pair {0x99B1BDu, 0.0}, std::pair {0xFFFFFFu, 2.0}}) {
                auto line = rt::Shape::create();
                line->graphics().lineStyle(2, colour, 1);
                line->graphics().moveTo(0, 0);
                line->graphics().lineTo(609, 0);
                line->setX(1);
                line->setY(rowHeight + 15 + below);
                row->addChild(line);
            }
        }
        Screen::requirePart<rt::TextField>(row, "itemText")->setText(rt::numberToString(offer.amount));
        auto button = Screen::requirePart<rt::MovieClip>(row, "purchaseButton");
        Screen::requirePart<rt::TextField>(button, "text")
            ->setText(UIUtils::formatAmount(rt::numberToString(offer.price)));
        button->setMember("position", static_cast<double>(i));
        _subscriptions.click(button, [this](rt::MouseEvent& event) {
            if (auto* target = event.targetAs<rt::MovieClip>())
                onBuy(target->getMember("position").toInt32());
        });
        // With its children out of mouse handling, the button itself is the event target, and it
        // is the one holding "position".
        button->setMouseChildren(false);
        Screen::requirePart(row, "bargainText")->setVisible(false);
        row->setY(y);
        container->addChild(row);
        row->setCacheAsBitmap(true);
        // The height is read again, now with the separator lines included.
        y += row->height() + 10;
    }
    ScreenArt::setListShadow(container);
    return container;
}

void PowerUpList::onBuy(int position)
{
    if (position < 0 || static_cast<std::size_t>(position) >= _powerupsList.size())
        return;
    ShopController* shop = ShopController::instance();
    if (!shop)
        return;
    auto result = shop->makePowerUpPurchase(_powerupsList[static_cast<std::size_t>(position)]);
    // A purchase that did not succeed still gets a sound, the plain click.
    if (SoundManager* sounds = SoundManager::instance())
        sounds->play(result.status ? SoundBundler::SoundPurchase : SoundBundler::SoundButtonClick);
}

} // namespace brimble
