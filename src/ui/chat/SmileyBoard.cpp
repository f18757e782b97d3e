/*
 * Builds a grey panel of randomly ordered smiley pictures with a banner below, laid out once from
 * the stage width and scale known at creation. The constructor fills the list of names; build()
 * then shuffles it, places three rows of pictures, stacks the banner under them and sizes the
 * background to fit. Nothing here lays the board out again, so a change of stage size needs a new
 * board.
 */
#include "ui/chat/SmileyBoard.h"

#include "art/SymbolLibrary.h"
#include "core/seams/IGame.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/Shape.h"
#include "runtime/geom/Matrix.h"
#include "runtime/values/Random.h"
#include "ui/ScreenLayout.h"
#include "ui/SmileyManager.h"
#include "ui/UIUtils.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace brimble {

RT_DISPLAY_CLASS_INFO(SmileyBoard, "ui.chat::SmileyBoard")

std::shared_ptr<SmileyBoard> SmileyBoard::create()
{
    std::shared_ptr<SmileyBoard> board(new SmileyBoard());
    board->build();
    return board;
}

void SmileyBoard::onFirstArrival()
{
    if (IGame* game = IGame::instance())
        game->logEvent("Natterly Smiley Keyboard Display", rt::Value::newObject());
}

SmileyBoard::SmileyBoard()
    : _smileysList {"_;)", "_clap", "_nerd", "_DX", "_cool", "_ninja", "_D__", "_didnt-hear-it", "_ok", "_O_o",
        "_didnt-see-it", "_scream", "_T_T", "_facepalm", "_skull", "_XD", "_fist", "_slapping", "__))", "_ghost",
        "_sleeping", "__@", "_giggle", "_smirk", "__D", "_hand", "_sparkles", "__O", "_hankey", "_tada", "___",
        "_heart-with-arrow", "_thinking", "___D", "_heartEyes", "_unamused", "___P", "_hearts-flying", "_wait", "____",
        "_in-your-face", "_waiting", "_airplane", "_kissing", "_wasnt-me", "_alien", "_lalala", "_wave", "_angel",
        "_lightsaber", "_worried", "_blush", "_mask", "_yawning", "_checkmark", "_my-lips-are-sealed"}
{
}

void SmileyBoard::shuffle(std::vector<std::string>& list)
{
    for (std::size_t i = list.size(); i-- > 0;) {
        // Two entries always end up exchanged, since the only j below 1 is 0. An empty list never
        // enters the loop.
        const auto j = static_cast<std::size_t>(std::floor(rt::random() * static_cast<double>(i)));
        std::swap(list[i], list[j]);
    }
}

void SmileyBoard::build()
{
    // The scale may still be NaN here, which would spoil every measure below, so it counts as 1.
    const double ratio = std::isnan(UIUtils::scaleRatio) ? 1 : UIUtils::scaleRatio;
    const double s = std::min(ratio, 1.0);
    const double gap = 15 * s;
    auto reference = SmileyManager::getSmiley("_cool");
    const double w = reference ? reference->width() : 45;
    const double h = reference ? reference->height() : 45;
    const double stageWidth = UIUtils::stageWidth;
    // With scale 1, a 640-wide stage and pictures 45 high: (640 - 15) / (45 + 15) = 10.4, so 10
    // columns and 30 pictures. The limit of 13 columns means at most 39 pictures from 56 names, so
    // no name comes up twice.
    _columns = std::max(1, std::min(13, static_cast<int>(std::floor((stageWidth - gap) / (h * s + gap)))));
    _shown = 3 * _columns;
    shuffle(_smileysList);
    _container = rt::Sprite::create();
    for (int i = 0; i < _shown; ++i) {
        auto picture = SmileyManager::getSmiley(_smileysList[static_cast<std::size_t>(i) % _smileysList.size()]);
        // A name without a picture leaves its cell empty; the others keep their places.
        if (!picture)
            continue;
        picture->setX((i % _columns) * (w + gap));
        picture->setY(std::floor(i / static_cast<double>(_columns)) * (h + gap));
        _container->addChild(picture);
    }
    _container->setScaleX(s);
    _container->setScaleY(s);
    _container->setX((stageWidth - _container->width()) / 2);
    _banner = SymbolLibrary::instance().create("chatScreen.FindOutMoreNatterly");
    _banner->setScaleX(ratio);
    _banner->setScaleY(ratio);
    _banner->setX((stageWidth - _banner->width()) / 2);
    ScreenLayout::stackDown({_container.get(), _banner.get()}, gap, gap, ScreenLayout::StackBy::Origin);
    auto background = rt::Shape::create();
    rt::Matrix box;
    box.createGradientBox(1, 20, std::numbers::pi / 2);
    background->graphics().beginGradientFill(
        "linear", {0xACACAC, 0xCDCDCD, 0xDCDCDC}, {1, 1, 1}, {0, 128, 255}, box, "pad", "rgb");
    // The height is read off the banner, so this has to follow the stacking.
    background->graphics().drawRect(0, 0, stageWidth, _banner->y() + _banner->height() + gap);
    background->graphics().endFill();
    addChild(background);
    addChild(_container);
    addChild(_banner);
    setCacheAsBitmap(true);
}

} // namespace brimble
