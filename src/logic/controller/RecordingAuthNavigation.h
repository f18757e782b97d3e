#pragma once

// The sign-in screen stack for the sign-in's tests: registers itself while it lives and records the
// screens asked for, by short names.

#include "logic/controller/IAuthNavigation.h"

#include <string>
#include <vector>

namespace brimble::testing {

struct RecordingAuthNavigation : IAuthNavigation {
    std::vector<std::string> shown;
    RecordingAuthNavigation() { setInstance(this); }
    ~RecordingAuthNavigation() override { setInstance(nullptr); }
    void showWelcomeScreen() override { shown.push_back("welcome"); }
    void showSignUpWithFacebookScreen() override { shown.push_back("signUpFacebook"); }
    void showPermissionRefusedScreen() override { shown.push_back("permissionRefused"); }
    void showSignUpWithEmailScreen() override { shown.push_back("signUpEmail"); }
    void showLogInScreen() override { shown.push_back("logIn"); }
    void showTermsAndPrivacyScreen() override { shown.push_back("terms"); }
};

} // namespace brimble::testing
