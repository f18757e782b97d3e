#include "ui/screens/songdetails/SongPageArt.h"

#include "art/SymbolLibrary.h"
#include "runtime/display/TextField.h"
#include "ui/TranslationManager.h"
#include "ui/UIUtils.h"

#include <cmath>

namespace brimble {

std::shared_ptr<rt::MovieClip> SongPageArt::makeHeader(std::string_view titleKey)
{
    auto header = SymbolLibrary::instance().createAs<rt::MovieClip>("MoreHeader");
    const double stageScale = UIUtils::stageWidth / UIUtils::DEFAULT_WIDTH;
    header->setScaleX(stageScale);
    header->setScaleY(stageScale);
    if (auto title = field(header, "headerText"))
        TranslationManager::setText(title, titleKey);
    return header;
}

std::shared_ptr<rt::TextField> SongPageArt::field(const std::shared_ptr<rt::DisplayObject>& from, std::string_view name)
{
    return ScreenArt::child<rt::TextField>(from, name);
}

double SongPageArt::scaleRatio() { return std::isnan(UIUtils::scaleRatio) ? 1 : UIUtils::scaleRatio; }

void SongPageArt::placeAtBottom(const std::shared_ptr<rt::DisplayObject>& message, const rt::DisplayObject& content)
{
    message->setX(-message->width() / 2);
    const double scaleY = content.scaleY() == 0 ? 1 : content.scaleY();
    message->setY(content.height() / 2 / scaleY - message->height());
}

} // namespace brimble
