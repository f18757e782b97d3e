#pragma once

// Every way into an account, as the screens and the popups ask for them: social-network log-in and
// sign-up, single sign-on with an account the device remembers, e-mail log-in and sign-up, the guest
// account and its pairings, the password reset, the validation mail, the terms acceptance with its
// links, and the mapping of each flow's failures to tracking events and popups. Each way in is an
// object of its own; the controller holds them and keeps the operations and the error mapping.

#include "async/Future.h"
#include "async/TriggerFuture.h"
#include "core/controller/AbstractController.h"
#include "logic/controller/EmailSignIn.h"
#include "logic/controller/FacebookSignIn.h"
#include "logic/controller/GuestSignIn.h"
#include "logic/controller/SingleInstance.h"
#include "logic/controller/SingleSignOn.h"
#include "logic/controller/TermsAcceptance.h"
#include "runtime/values/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace rt {
class Sprite;
class TextField;
} // namespace rt

namespace brim {
class BrimPotentialAccount;
}

namespace brimble {

class MobileAuthController : public AbstractController, public SingleInstance<MobileAuthController> {
public:
    using Result = Either<Failure, rt::Value>;
    using PopUpClass = std::function<std::shared_ptr<rt::Sprite>(
        const std::shared_ptr<TriggerFuture<rt::Value>>& future, const std::optional<rt::Value>& rest)>;
    using PotentialAccountPtr = std::shared_ptr<brim::BrimPotentialAccount>;

    static constexpr std::uint32_t LINK_COLOR = TermsAcceptance::LINK_COLOR;

    MobileAuthController();
    ~MobileAuthController() override;

    // The popup that asks whether a typed address is right; the screens' registration sets it.
    static PopUpClass confirmEmailPopUpClass;

    // What the sign-in screens carry from one form to the next and show.
    std::string currentFacebookID;
    std::string currentFacebookEmail;
    std::string currentFacebookName;
    std::string currentEmailInput;
    std::string currentUsernameInput;
    FuturePtr<rt::Value> currentTermsAndPrivacyHTML;

    virtual FuturePtr<rt::Value> loginWithFacebook();
    virtual FuturePtr<rt::Value> loginWithSSO(const PotentialAccountPtr& account);
    virtual FuturePtr<rt::Value> pairWithFacebook(
        const std::string& trackingEvent = "Pair Facebok Account", const std::string& trackingRef = "Auth");
    virtual FuturePtr<rt::Value> signupWithFacebook();
    virtual FuturePtr<rt::Value> loginWithEmail(const std::string& email, const std::string& password);
    virtual FuturePtr<rt::Value> signupWithEmail(const std::string& email, const std::string& username);
    virtual void loginWithPotentialAccount(const PotentialAccountPtr& account);
    virtual FuturePtr<rt::Value> tryGameAnonymously();
    virtual FuturePtr<rt::Value> pairTrialAccountWithFacebook();
    virtual FuturePtr<rt::Value> signupWithTrialAccount(const std::string& email, const std::string& username);
    virtual void deleteTrialFlagAndGoToMainScreen();
    virtual FuturePtr<rt::Value> pairEmail(const std::string& email);
    virtual FuturePtr<rt::Value> forgotPassword(const std::string& email);

    // Turns the marked words of the field's sentence into the terms and privacy links; a second
    // call on the same field replaces the first one's tap listener.
    virtual void addTermsAndPrivacyLinks(const std::shared_ptr<rt::TextField>& textfield);
    // Succeeds without value on Agree, fails without value on Cancel, and fails too when the
    // popup closes unanswered (a link tapped in it, another popup put over it).
    virtual FuturePtr<rt::Value> acceptTermsAndPrivacyViaPopup();
    virtual void loadTermsOfUse();
    virtual void loadPrivacyPolicy();
    virtual FuturePtr<rt::Value> loadTermsAndPrivacyURL(const std::string& url);

    // The internal steps, open to the screens' tests.
    virtual FuturePtr<rt::Value> _askPublishPermissions(bool condition = true);
    virtual FuturePtr<rt::Value> _validateEmail(const std::string& email, bool checkAvailability = true);
    virtual FuturePtr<rt::Value> _confirmEmail(const std::string& email);
    virtual FuturePtr<rt::Value> _sendValidationEmail(const std::string& email, bool welcome = false);
    virtual FuturePtr<rt::Value> _pairEmail(const std::string& email);

    // The flows' own handlers: true when the value was theirs.
    virtual bool handleLoginWithFacebookError(const std::string& error);
    virtual FuturePtr<rt::Value> handlePairWithFacebookError(const Result& result);
    virtual bool handleSignupWithEmailError(const std::string& error);
    virtual bool handleLoginWithSSOError(const std::string& error);
    virtual bool handleLoginWithEmailError(const std::string& email, const std::string& error);
    virtual bool handleForgotPasswordError(const std::string& error);
    virtual bool handlePairEmailError(const std::string& error);

    // The flows whose failures go through the shared error mapping, each with its own handlers
    // after the common one.
    enum class Flow {
        LoginWithFacebook,
        PairWithFacebook,
        LoginWithSSO,
        LoginWithEmail,
        SignupWithEmail,
        SignupWithTrialAccount,
        PairEmail,
        ForgotPassword,
        TryGameAnonymously,
    };
    // Maps a flow's failure (`email`: the address the log-in was tried with); true when a
    // handler showed something for it.
    bool mapFlowError(Flow flow, const Failure& failure, const std::string& email = {});

    // The link ranges of a field handed to addTermsAndPrivacyLinks.
    using Links = TermsAcceptance::Links;
    static std::pair<std::string, Links> makeLinks(const std::string& source)
    {
        return TermsAcceptance::makeLinks(source);
    }
    static std::string linkAt(const Links& links, int index) { return TermsAcceptance::linkAt(links, index); }

private:
    // The validation mail and the guest's creation fall back on the common error popups.
    friend class EmailSignIn;
    friend class GuestSignIn;

    // One object for each way in; each asks the others for what it needs through the operations
    // above.
    EmailSignIn _email {*this};
    FacebookSignIn _facebook {*this};
    SingleSignOn _sso {*this};
    GuestSignIn _guest {*this};
    TermsAcceptance _terms {*this};
};

} // namespace brimble
