#include "ui/screens/home/CarouselSlide.h"

#include "art/SymbolLibrary.h"
#include "logic/vo/CarouselViewInfo.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Event.h"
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
    std::weak_ptr<rt::ScriptObject> self = weak_from_this();
    _addedListener = addEventListener(rt::Event::ADDED_TO_STAGE, self, [this] { onAddedToStage(); });
}

void CarouselSlide::onAddedToStage()
{
    std::weak_ptr<rt::ScriptObject> self = weak_from_this();
    removeEventListener(_addedListener);
    _addedListener = 0;
    _removedListener = addEventListener(rt::Event::REMOVED_FROM_STAGE, self, [this] { onRemovedFromStage(); });
    setup();
    if (hasTapAction() && !_clickListener)
        _clickListener = addEventListener("click", self, [this](rt::Event& e) { onTap(e); });
}

void CarouselSlide::onRemovedFromStage()
{
    std::weak_ptr<rt::ScriptObject> self = weak_from_this();
    removeEventListener(_removedListener);
    _removedListener = 0;
    if (_clickListener)
        removeEventListener(_clickListener);
    _clickListener = 0;
    teardown();
    _addedListener = addEventListener(rt::Event::ADDED_TO_STAGE, self, [this] { onAddedToStage(); });
}

std::shared_ptr<rt::TextField> CarouselSlide::text(std::string_view name) const { return part<rt::TextField>(name); }

rt::Value CarouselSlide::dataMember(std::string_view name) const
{
    if (!_info || !_info->data.isObject())
        return rt::Value();
    return _info->data.get(name);
}

void CarouselSlide::playClickSound() { HomeArt::playClickSound(); }

std::shared_ptr<rt::DisplayObject> CarouselSlide::child(const std::shared_ptr<rt::DisplayObject>& from, std::string_view name)
{
    return HomeArt::child(from, name);
}

} // namespace brimble
