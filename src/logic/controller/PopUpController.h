#pragma once

// The popups the game offers on its own schedule rather than in answer to a tap.

#include "app/controller/AbstractController.h"

namespace brimble {

class PopUpController : public AbstractController {
public:
    PopUpController();
    ~PopUpController() override;

    // The controller built last, or null.
    static PopUpController* instance() { return _instance; }

    // Reminds an e-mail player to validate the address once every so many games; the home
    // screen asks each time it is shown.
    static void showEmailValidationPopUp();

private:
    static inline PopUpController* _instance {nullptr};
};

} // namespace brimble
