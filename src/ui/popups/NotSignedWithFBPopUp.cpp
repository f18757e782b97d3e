/*
 * Invites the player to connect with Facebook, with a header chosen by a type name. The
 * constructor resolves the type against a table of member functions, and build() calls the chosen
 * one to fill the texts once the symbol exists. The symbol is held still until the texts are in
 * and starts playing a frame later. The optional callback runs both when closing and after a
 * Facebook click.
 */
#include "ui/popups/NotSignedWithFBPopUp.h"

#include "core/seams/ScreenDeclaration.h"
#include "logic/controller/MobileAuthController.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/reflect/Reflection.h"
#include "ui/UIUtils.h"

namespace brimble {

std::shared_ptr<NotSignedWithFBPopUp> NotSignedWithFBPopUp::create(const std::string& type, Callback closeCallback)
{
    return std::shared_ptr<NotSignedWithFBPopUp>(new NotSignedWithFBPopUp(type, std::move(closeCallback)));
}

const rt::ClassInfo& NotSignedWithFBPopUp::classRecord()
{
    static const rt::ClassInfo& info
        = declareScreenClass("ui.popups::NotSignedWithFBPopUp", &FeaturePopUp::classRecord());
    return info;
}

const rt::ClassInfo& NotSignedWithFBPopUp::classInfo() const
{
    return classRecord();
}

NotSignedWithFBPopUp::NotSignedWithFBPopUp(const std::string& type, Callback closeCallback)
    : _closeCallback(std::move(closeCallback))
    , registeredTypes {{std::string(TYPE_DEFAULT), &NotSignedWithFBPopUp::defaultTextConfigurator},
          {std::string(TYPE_SOCIAL), &NotSignedWithFBPopUp::SocialFeatureDefaultTextConfigurator}}
{
    // An unregistered type falls back to the default, so _type is always a key of the table and
    // the at() lookup in build() cannot throw.
    _type = registeredTypes.count(type) ? type : std::string(TYPE_DEFAULT);
}

void NotSignedWithFBPopUp::build()
{
    notSignedWithFB = createSymbol("NotSignedWithFB");
    // Holds the entrance back until the delayed gotoAndPlay() below; otherwise the timeline could
    // run before then.
    notSignedWithFB->stop();
    place(*notSignedWithFB);
    addChild(notSignedWithFB);
    onClick(requirePart(notSignedWithFB, "content.facebookButton"), [this] { onFacebookClick(); });
    onClick(requirePart(notSignedWithFB, "content.closeButton"), [this] { onClose(); });
    (this->*registeredTypes.at(_type))();
    requirePart(notSignedWithFB, "content")->setCacheAsBitmap(true);
    // The entrance starts one frame after the popup appeared, with its texts set.
    UIUtils::delayWithFrames(
        [weak = std::weak_ptr<rt::MovieClip>(notSignedWithFB)] {
            // The clip is held weakly because it may be gone by the next frame, in which case
            // nothing is played.
            if (auto symbol = weak.lock())
                symbol->gotoAndPlay(1);
        },
        1);
}

void NotSignedWithFBPopUp::onClose()
{
    // The callback is handed to close() rather than called here. It is tested first because
    // calling an empty std::function throws.
    close(notSignedWithFB, [this] {
        if (_closeCallback)
            _closeCallback();
    });
}

// Calls the callback right after pairing is requested, without waiting for its result, and also
// when there is no auth controller. There is no close() here, so a later press of the close button
// runs the callback again and it must cope with repeated calls.
void NotSignedWithFBPopUp::onFacebookClick()
{
    playClickSound();
    if (MobileAuthController* auth = MobileAuthController::instance())
        auth->pairWithFacebook("Pair Facebok Account", "Not Signed With FB Popup");
    if (_closeCallback)
        _closeCallback();
}

// Fills every text of the popup. Only the header differs between types, so a new type needs a
// configurator passing its own key and an entry in the constructor's table.
void NotSignedWithFBPopUp::configure(std::string_view headerKey)
{
    setText(requirePart<rt::TextField>(notSignedWithFB, "content.headerText"), headerKey);
    setText(
        requirePart<rt::TextField>(notSignedWithFB, "content.notLoggedInTextfield"), "NOT_LOGGED_WITH_FACEBOOK_TITLE");
    setText(requirePart<rt::TextField>(notSignedWithFB, "content.connectTextfield"), "CONNECT_WITH_FB_AND_GET_ITEMS");
    setText(requirePart<rt::TextField>(notSignedWithFB, "content.postTextfield"), "POST_WITH_FB");
    setButtonLabel(requirePart<rt::TextField>(notSignedWithFB, "content.facebookButton.textfield"), "LOGIN_WITH_FB");
}

void NotSignedWithFBPopUp::defaultTextConfigurator()
{
    configure("FIND_FB_FRIENDS_HEADER");
}

void NotSignedWithFBPopUp::SocialFeatureDefaultTextConfigurator()
{
    configure("SHARE_ON_FACEBOOK_BTN");
}

} // namespace brimble
