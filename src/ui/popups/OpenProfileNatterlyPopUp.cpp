/*
 * Fills the shared messaging-app popup with another player's name and opens that player's profile
 * in the app. The constructor reads name and id from the parameters; the base class's `build` then
 * calls back into `fillBody` and `afterBody`, and its go button calls `goToNatterly`.
 */
#include "ui/popups/OpenProfileNatterlyPopUp.h"

#include "core/seams/IGame.h"
#include "core/seams/ScreenDeclaration.h"
#include "platform/MobileAppsUtil.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/reflect/Reflection.h"
#include "runtime/values/Text.h"

namespace brimble {

namespace {

// Missing parameters, a value that is not an array and a nullish entry each give an empty string.
std::string param(const std::optional<rt::Value>& params, std::size_t index)
{
    if (!params || !params->isArray())
        return {};
    rt::Value value = params->at(index);
    return value.isNullish() ? std::string() : value.toString();
}

} // namespace

std::shared_ptr<OpenProfileNatterlyPopUp> OpenProfileNatterlyPopUp::create(
    std::shared_ptr<TriggerFuture<rt::Value>> future, const std::optional<rt::Value>& params)
{
    return std::shared_ptr<OpenProfileNatterlyPopUp>(new OpenProfileNatterlyPopUp(std::move(future), params));
}

OpenProfileNatterlyPopUp::OpenProfileNatterlyPopUp(
    std::shared_ptr<TriggerFuture<rt::Value>> future, const std::optional<rt::Value>& params)
    : ProfileNatterlyPopUp(std::move(future))
    , _fullName(param(params, 0))
    , _grandoId(param(params, 1))
{
}

const rt::ClassInfo& OpenProfileNatterlyPopUp::classRecord()
{
    static const rt::ClassInfo& info
        = declareScreenClass("ui.popups::OpenProfileNatterlyPopUp", &FeaturePopUp::classRecord());
    return info;
}

const rt::ClassInfo& OpenProfileNatterlyPopUp::classInfo() const
{
    return classRecord();
}

void OpenProfileNatterlyPopUp::build()
{
    ProfileNatterlyPopUp::build();
    if (IGame* game = IGame::instance())
        game->logEvent("Natterly Profile Popup Display", rt::Value::newObject());
}

// The name is the other player's own text: escaped, it can neither break the body nor add a link.
std::string OpenProfileNatterlyPopUp::fillBody(std::string html) const
{
    // The base class has already put in its link tags by now, so a name holding "{link}" stays
    // plain text.
    return replaceFirst(std::move(html), "{name}", rt::TextField::escapeHtml(_fullName));
}

void OpenProfileNatterlyPopUp::afterBody(const std::shared_ptr<rt::TextField>& message)
{
    requirePart(_popUp, "list")->setVisible(false);
    if (!message)
        return;
    // The base class places the more-info button from this geometry afterwards. With a text height
    // of 60 and y at 100, the field becomes 65 high at y 150, and the link's hit area moves to 150
    // too.
    message->setHeight(message->textHeight() + 5);
    message->setY(message->y() + 50);
    requirePart(_popUp, "linkHitArea")->setY(message->y());
}

// The id goes into the app's address as one path segment, whatever it holds.
bool OpenProfileNatterlyPopUp::goToNatterly()
{
    if (IGame* game = IGame::instance())
        game->logEvent("Natterly Profile Popup Click", rt::Value::newObject());
    // An id "a/b" becomes "profile/a%2Fb". A false result makes the base class tell the player and
    // close the popup.
    return MobileAppsUtil::launchNatterly("profile/" + rt::encodeURIComponent(_grandoId));
}

} // namespace brimble
