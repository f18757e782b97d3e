#pragma once

// The terms of use and the privacy policy as the sign-in meets them: the popup that asks the player
// to accept them, the links a sentence's marked words become, and the pages those links load.

#include "async/Future.h"
#include "async/TriggerFuture.h"
#include "runtime/loop/EventDispatcher.h"
#include "runtime/values/Value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace rt {
class MouseEvent;
class TextField;
class URLLoader;
} // namespace rt

namespace brimble {

class MobileAuthController;

class TermsAcceptance {
public:
    static constexpr std::uint32_t LINK_COLOR = 0x116785;

    // The link ranges of a field, in shown characters (end just after the last character); a tap
    // at an index hits a link when start <= index <= end.
    struct Links {
        int termsStart {0};
        int termsEnd {0};
        int privacyStart {0};
        int privacyEnd {0};
        std::string termsText;
        std::string privacyText;
    };

    // What the acceptance asks of the sign-in goes through its operations, so that a test's
    // stand-in for one of them is heard.
    explicit TermsAcceptance(MobileAuthController& auth);
    ~TermsAcceptance();
    TermsAcceptance(const TermsAcceptance&) = delete;
    TermsAcceptance& operator=(const TermsAcceptance&) = delete;

    FuturePtr<rt::Value> acceptViaPopup();
    // Turns the marked words of the field's sentence into the links; a second call on the same
    // field replaces the first one's tap listener.
    void addLinks(const std::shared_ptr<rt::TextField>& textfield);
    // The page at the address; the loader is kept until it ends, so the future is always answered.
    FuturePtr<rt::Value> loadPage(const std::string& url);

    // The shown text and the link ranges for a sentence with markers.
    static std::pair<std::string, Links> makeLinks(const std::string& source);
    // "terms", "privacy" or "" for a tap on the character at the index.
    static std::string linkAt(const Links& links, int index);

private:
    struct LinkedField {
        std::weak_ptr<rt::TextField> field;
        Links links;
        rt::ListenerId listener {};
    };
    void onLinkedFieldClick(const std::shared_ptr<LinkedField>& linked, rt::MouseEvent& event);

    MobileAuthController& _auth;
    // The loaders still running; each is dropped when it ends.
    std::vector<std::shared_ptr<rt::URLLoader>> _loaders;
    std::vector<std::shared_ptr<LinkedField>> _linkedFields;
    // The acceptance popup's body field and future while it waits for an answer.
    struct PendingAcceptance {
        std::weak_ptr<rt::TextField> field;
        std::weak_ptr<TriggerFuture<rt::Value>> future;
    } _pendingAcceptance;
};

} // namespace brimble
