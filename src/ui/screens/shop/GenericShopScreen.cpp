#include "ui/screens/shop/GenericShopScreen.h"

#include "art/SymbolLibrary.h"
#include "logic/controller/ShopController.h"
#include "runtime/display/KeyboardEvent.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Event.h"
#include "ui/MobileUIUtils.h"
#include "ui/UIUtils.h"
#include "ui/popups/header/CashAmountUIManager.h"
#include "ui/screens/ScreenArt.h"
#include "ui/shop/ShopClasses.h"

namespace brimble {

const rt::ClassInfo& GenericShopScreen::baseClassInfo()
{
    static const rt::ClassInfo& info = ShopClasses::declare("ui.shop::GenericShopScreen", nullptr);
    return info;
}

const rt::ClassInfo& GenericShopScreen::classInfo() const { return baseClassInfo(); }

void GenericShopScreen::makeHeader()
{
    _header = SymbolLibrary::instance().createAs<rt::MovieClip>("shopHeader");
    for (std::string_view hidden : {"search", "flags"})
        if (auto button = ScreenArt::child(_header, hidden))
            button->setVisible(false);
    const double s = UIUtils::stageWidth / UIUtils::DEFAULT_WIDTH;
    _header->setScaleX(s);
    _header->setScaleY(s);
    std::weak_ptr<GenericShopScreen> weak = std::static_pointer_cast<GenericShopScreen>(sharedDisplayObject());
    if (auto back = ScreenArt::child<rt::InteractiveObject>(_header, "back")) {
        UIUtils::addClickListener(back, [weak](const std::shared_ptr<rt::InteractiveObject>&) {
            if (auto me = weak.lock())
                me->back();
        });
    }
    auto header = _header.get();
    auto field = ScreenArt::child<rt::TextField>(ScreenArt::child(_header, "coins"), "cashValue");
    _header->addEventListener(rt::Event::ADDED_TO_STAGE, weak, [weak, header](rt::Event& event) {
        auto me = weak.lock();
        if (me && event.target() == header && me->_header.get() == header)
            me->onAddHeader();
    });
    // The header's own counter goes when the header goes, also when a newer header replaced it.
    _header->addEventListener(rt::Event::REMOVED_FROM_STAGE, weak, [field, header](rt::Event& event) {
        if (field && event.target() == header)
            CashAmountUIManager::removeInstance(field);
    });
    if (auto add = ScreenArt::child(ScreenArt::child(_header, "coins"), "addButton")) {
        add->addEventListener(rt::MouseEvent::CLICK, weak, [weak] {
            if (auto me = weak.lock())
                me->onClickCash();
        });
    }
    MobileUIUtils::registerBackButtonForAndroid([weak](rt::KeyboardEvent&) {
        if (auto me = weak.lock())
            me->back();
    });
}

void GenericShopScreen::onAddHeader()
{
    if (auto field = ScreenArt::child<rt::TextField>(ScreenArt::child(_header, "coins"), "cashValue"))
        CashAmountUIManager::addInstance(field);
}

void GenericShopScreen::onRemoveHeader()
{
    if (auto field = ScreenArt::child<rt::TextField>(ScreenArt::child(_header, "coins"), "cashValue"))
        CashAmountUIManager::removeInstance(field);
}

void GenericShopScreen::onClickCash()
{
    ScreenArt::playClick();
    if (auto* shop = ShopController::instance())
        shop->openCashShop("", true);
}

} // namespace brimble
