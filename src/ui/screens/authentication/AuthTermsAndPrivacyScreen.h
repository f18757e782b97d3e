#pragma once

#include "ui/screens/authentication/AuthAbstractScreen.h"

namespace rt {
class StageWebView;
}

namespace brimble {

// The terms of use or the privacy policy in a web view, until the player agrees. The view is on
// the stage only while the screen stands still on top, never during a slide.
class AuthTermsAndPrivacyScreen : public AuthAbstractScreen {
public:
    static constexpr std::string_view QUALIFIED_NAME = "ui.screens.signin::AuthTermsAndPrivacyScreen";

    static std::shared_ptr<AuthTermsAndPrivacyScreen> create();
    static void registerClass();
    const rt::ClassInfo& classInfo() const override;
    ~AuthTermsAndPrivacyScreen() override;

    const std::shared_ptr<rt::StageWebView>& webView() const { return _webView; }

    void localize() override;
    void setupClickHandlers() override;
    void draw() override;
    void onEnterTransitionComplete() override;
    void onExitTransitionStart() override;

private:
    AuthTermsAndPrivacyScreen();

    std::shared_ptr<rt::StageWebView> _webView;
    // Counts the visits: a page or a failure that arrives after its visit ended changes nothing.
    int _visit {0};
    bool _standing {false};
};

} // namespace brimble
