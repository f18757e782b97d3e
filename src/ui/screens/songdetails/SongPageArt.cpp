/*
 * Builds the art that the song and playlist pages share, out of library symbols and the stage size
 * held in UIUtils. buildScreenshotPage assembles a page with makeHeader and scaleRatio and hands
 * back the pieces, and placeAtBottom positions a message in the units of such a content clip. The
 * class keeps no state. The stage must be measured first, because its size is read once while
 * building.
 */
#include "ui/screens/songdetails/SongPageArt.h"

#include "art/SymbolLibrary.h"
#include "core/translations/TranslationManager.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/TextField.h"
#include "ui/UIUtils.h"
#include "ui/generic/Screen.h"

#include <cmath>

namespace brimble {

std::shared_ptr<rt::MovieClip> SongPageArt::makeHeader(std::string_view titleKey)
{
    auto header = SymbolLibrary::instance().createAs<rt::MovieClip>("MoreHeader");
    const double stageScale = UIUtils::stageWidth / UIUtils::DEFAULT_WIDTH;
    // One factor for both axes keeps the header's proportions, so its height also grows with the
    // stage's width and layout below it has to read that height.
    header->setScaleX(stageScale);
    header->setScaleY(stageScale);
    TranslationManager::setText(Screen::requirePart<rt::TextField>(header, "headerText"), titleKey);
    return header;
}

double SongPageArt::scaleRatio()
{
    // NaN marks a ratio not yet measured; used as a scale it would spread into every size computed
    // from it.
    return std::isnan(UIUtils::scaleRatio) ? 1 : UIUtils::scaleRatio;
}

SongPageArt::ScreenshotPage SongPageArt::buildScreenshotPage(rt::Sprite& page, std::string_view contentSymbol,
    const std::shared_ptr<rt::BitmapData>& screenshot, double height, double y)
{
    auto background = rt::Shape::create();
    background->graphics().beginFill(0xE8F0F4, 1);
    background->graphics().drawRect(0, 0, UIUtils::stageWidth, UIUtils::stageHeight);
    background->graphics().endFill();
    background->setCacheAsBitmap(true);
    page.addChild(background);

    ScreenshotPage built;
    built.header = makeHeader("SHARE_RESULT");
    page.addChild(built.header);

    built.content = SymbolLibrary::instance().createAs<rt::MovieClip>(contentSymbol);
    built.content->setX(UIUtils::stageWidth / 2.0);
    // This is the middle of the space below the header: with a stage 960 high and a header of 100,
    // (960 + 100) / 2 = 530, halfway between 100 and 960.
    built.content->setY((UIUtils::stageHeight + built.header->height()) / 2);
    built.content->setScaleX(scaleRatio());
    built.content->setScaleY(scaleRatio());
    page.addChild(built.content);

    auto container = Screen::requirePart<rt::MovieClip>(built.content, "screenshotContainer");
    // Emptied before it is measured below, so only what the container draws itself counts as its
    // size.
    container->removeChildren();
    if (screenshot) {
        built.screenshot = rt::Bitmap::create(screenshot, "auto", true);
        const double h = built.screenshot->height();
        if (h > 0) {
            // The height sets both scales: a 640 x 1136 picture at height 384 becomes about 216
            // wide. A picture without height keeps its scale, which avoids a division by zero.
            built.screenshot->setScaleX(height / h);
            built.screenshot->setScaleY(height / h);
        }
        // The content's art frames the picture in its container: centred there, it stays clear of
        // the comment field below, which a picture at the fixed offset covered.
        double x = -built.screenshot->width() / 2;
        if (container->width() > 0 && container->height() > 0) {
            x = container->x() + (container->width() - built.screenshot->width()) / 2;
            y = container->y() + (container->height() - built.screenshot->height()) / 2;
        }
        built.screenshot->setX(x);
        built.screenshot->setY(y);
        // The picture is the container's sibling, not its child, which is why the container's own
        // x and y went into its position.
        built.content->addChild(built.screenshot);
    }
    return built;
}

void SongPageArt::placeAtBottom(const std::shared_ptr<rt::DisplayObject>& message, const rt::DisplayObject& content)
{
    message->setX(-message->width() / 2);
    const double scaleY = content.scaleY() == 0 ? 1 : content.scaleY();
    // The content's height includes its scale, and the message is placed in the content's unscaled
    // units: 800 high at scale 2 puts the bottom edge at 800 / 2 / 2 = 200 below the centre. A
    // scale of 0 counts as 1 to keep the division defined.
    message->setY(content.height() / 2 / scaleY - message->height());
}

} // namespace brimble
