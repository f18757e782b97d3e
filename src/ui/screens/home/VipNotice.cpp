/*
 * Runs a single warning clip that is made by whichever call needs it first. setUp may run on every
 * refresh, while show decides visibility and tells the caller where to go on. Two sets of
 * subscriptions have different lives: leave ends only the time's registration, and release ends
 * the taps too.
 */
#include "ui/screens/home/VipNotice.h"

#include "logic/controller/ProfileController.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/MovieClip.h"
#include "ui/UIUtils.h"
#include "ui/generic/ProfilePicture.h"
#include "ui/generic/Screen.h"
#include "ui/popups/header/VipTimeUIManager.h"
#include "ui/screens/home/PvpListScreenArt.h"

namespace brimble {

using namespace pvplist;

namespace {

// The space the notice leaves under itself.
constexpr double VIP_WARNING_GAP = 10;

} // namespace

VipNotice::VipNotice(std::function<double()> top, std::function<void()> openShop)
    : _top(std::move(top))
    , _openShop(std::move(openShop))
{
}

const std::shared_ptr<rt::MovieClip>& VipNotice::clip()
{
    if (!_clip) {
        _clip = symbol("VIPExpirationWarning");
        _clip->setX((UIUtils::DEFAULT_WIDTH - _clip->width()) * 0.5);
        // The position is asked for only here, so a later change in what the callback returns does
        // not move the notice.
        _clip->setY(_top());
    }
    return _clip;
}

void VipNotice::setUp(rt::DisplayObjectContainer& content)
{
    const auto& warning = clip();
    if (warning->parent().get() != &content)
        content.addChild(warning);
    auto info = Screen::requirePart<rt::MovieClip>(warning, "vipInfo");
    info->setMouseEnabled(false);
    info->setMouseChildren(false);
    if (!_registered) {
        _stay.enrol(
            info, VipTimeUIManager::registerVipShopMobileStatus, VipTimeUIManager::unRegisterVipShopMobileStatus);
        _registered = true;
    }
    // The notice's shop button leads to the shop, as the screen's own shop button does.
    onTap(Screen::requirePart(warning, "shopButton"), [this] { _openShop(); });
    // The picture is swapped in once; later calls stop here and keep its tap.
    if (_picture)
        return;
    _picture = ProfilePicture::replaceMyPicture(Screen::requirePart(warning, "picture"), "vip");
    onTap(_picture, [this] { openOwnProfile(); });
}

double VipNotice::show()
{
    const auto& warning = clip();
    const bool warn = VipTimeUIManager::isVipStatusExpiringSoon();
    warning->setVisible(warn);
    // With y at 120 and a height of 80, a shown notice returns 210 and a hidden one 120.
    return warning->y() + (warn ? warning->height() + VIP_WARNING_GAP : 0);
}

void VipNotice::leave()
{
    // Without this reset the next setUp would skip the registration.
    _registered = false;
    _stay.release();
}

void VipNotice::release()
{
    _taps.release();
    _stay.release();
}

void VipNotice::onTap(const std::shared_ptr<rt::DisplayObject>& target, std::function<void()> fn)
{
    if (!target)
        return;
    // The earlier listener goes first, so repeated calls leave one click handler, the latest.
    _taps.stopListening(target, "click");
    _taps.listen(target, "click", std::move(fn));
}

void VipNotice::openOwnProfile()
{
    playClickSound();
    // With no controller the tap only plays its sound.
    if (ProfileController* profiles = ProfileController::instance())
        profiles->showUserProfile();
}

} // namespace brimble
