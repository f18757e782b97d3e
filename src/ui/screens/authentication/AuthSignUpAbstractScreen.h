#pragma once

#include "ui/screens/authentication/AuthAbstractScreen.h"

namespace brimble {

// The screens that end in a new account under the terms of use: a welcome title, a go button and
// the terms line whose marked words are the terms and privacy links.
class AuthSignUpAbstractScreen : public AuthAbstractScreen {
public:
    virtual void onGoButtonClicked() { }

    void initialize() override;
    void localize() override;
    void setupClickHandlers() override;

protected:
    AuthSignUpAbstractScreen() = default;
};

} // namespace brimble
