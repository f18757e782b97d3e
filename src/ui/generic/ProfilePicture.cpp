/*
 * Builds profile picture badges from a library clip and has PictureManager load a user's picture
 * into the clip's "picture" child. A badge is either made at a given place and size or takes over
 * those of an object already on display; the variant for the current user only gathers ids and a
 * frame, then goes through replace().
 */
#include "ui/generic/ProfilePicture.h"

#include "art/SymbolLibrary.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimMe.h"
#include "core/seams/IGame.h"
#include "logic/User.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "ui/PictureManager.h"
#include "ui/UIUtils.h"

namespace brimble {

namespace {

// Throws when the library gives no movie clip under this name, so callers need no null check.
std::shared_ptr<rt::MovieClip> newBadge()
{
    auto clip = SymbolLibrary::instance().createAs<rt::MovieClip>("ProfilePictureClip");
    if (!clip)
        throw std::runtime_error("ProfilePictureClip is not a movie clip");
    return clip;
}

// Both callers ask after gotoAndStop(), so they get the child of the chosen frame.
std::shared_ptr<rt::DisplayObject> pictureOf(const rt::MovieClip& clip)
{
    return clip.getChildByName("picture");
}

} // namespace

std::shared_ptr<rt::MovieClip> ProfilePicture::create(
    const std::string& brimId, const std::string& fbId, double x, double y, double size, const std::string& frame)
{
    auto clip = newBadge();
    clip->setHeight(size);
    clip->setWidth(size);
    clip->setX(x);
    clip->setY(y);
    clip->gotoAndStop(frame);
    PictureManager::loadOtherUserPicture(
        fbId, brimId, UIUtils::loadPicture(static_cast<int>(size)), pictureOf(*clip), false);
    return clip;
}

std::shared_ptr<rt::MovieClip> ProfilePicture::replace(const std::shared_ptr<rt::DisplayObject>& old,
    const std::string& brimId, const std::string& fbId, const std::string& frame, const std::string* time)
{
    auto clip = newBadge();
    clip->setScaleX(old->scaleX());
    clip->setScaleY(old->scaleY());
    clip->setHeight(old->height());
    clip->setWidth(old->width());
    clip->setX(old->x());
    clip->setY(old->y());
    clip->gotoAndStop(frame);
    // A null time leaves the field as the clip has it, and a frame without such a text field is
    // accepted.
    if (time) {
        if (auto field = std::dynamic_pointer_cast<rt::TextField>(clip->getChildByName("time")))
            field->setText(*time);
    }
    PictureManager::loadOtherUserPicture(fbId, brimId, UIUtils::loadPicture(70), pictureOf(*clip), false);
    // The badge goes directly above the old object, which is hidden but keeps its index: old at 2,
    // badge at 3. Without a parent the badge is placed nowhere and the old object stays visible,
    // so the caller must add it.
    if (auto parent = old->parent()) {
        parent->addChildAt(clip, parent->getChildIndex(old) + 1);
        old->setVisible(false);
    }
    return clip;
}

std::shared_ptr<rt::MovieClip> ProfilePicture::replaceMyPicture(
    const std::shared_ptr<rt::DisplayObject>& old, const std::string& frame, const std::string* time)
{
    IGame* game = IGame::instance();
    std::string style = frame;
    // A frame given by the caller wins over the VIP status; with no game the badge is "white".
    if (style.empty())
        style = game && game->isCurrentUserVip() ? "vip" : "white";
    auto me = brim::Brim::me();
    std::string brimId = me ? me->id() : std::string();
    std::string fbId;
    if (game) {
        if (auto user = game->getUser())
            fbId = user->getFacebookId();
    }
    return replace(old, brimId, fbId, style, time);
}

} // namespace brimble
