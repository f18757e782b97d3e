/*
 * Gives carousel slides their symbol and, on each arrival on the stage, runs setup before adding
 * the tap listener, which only slides with a tap action get.
 */
#include "ui/screens/home/CarouselSlide.h"

#include "art/SymbolLibrary.h"
#include "logic/vo/CarouselViewInfo.h"
#include "runtime/display/MovieClip.h"
#include "ui/screens/home/HomeArt.h"

namespace brimble {

CarouselSlide::CarouselSlide(std::shared_ptr<CarouselViewInfo> info, std::string_view symbol)
    : _info(std::move(info))
{
    _art = SymbolLibrary::instance().createAs<rt::MovieClip>(symbol);
}

void CarouselSlide::attach()
{
    if (_art)
        addChild(_art);
}

void CarouselSlide::onArrive()
{
    setup();
    if (hasTapAction())
        _subscriptions.listen(*this, "click", [this](rt::Event& e) { onTap(e); });
}

rt::Value CarouselSlide::dataMember(std::string_view name) const
{
    // A missing definition and data that is not an object both read as undefined.
    if (!_info || !_info->data.isObject())
        return rt::Value();
    return _info->data.get(name);
}

void CarouselSlide::playClickSound()
{
    HomeArt::playClickSound();
}

} // namespace brimble
