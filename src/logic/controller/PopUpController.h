#pragma once

#include "core/controller/AbstractController.h"

namespace brimble {

// The reminders the game raises by itself: for now the e-mail validation reminder that the home
// screen asks for each time it is shown.
class PopUpController : public AbstractController {
public:
    PopUpController();
    ~PopUpController() override;

    // Shows the reminder once every `GameConstants::gamesBetweenValidateEmailPopUp` games to a
    // player whose address is not validated, unless the account has no address at all or the
    // player is signed in to the social network; the count starts again when it is shown.
    static void showEmailValidationPopUp();

private:
    static inline PopUpController* _instance {nullptr};
};

} // namespace brimble
