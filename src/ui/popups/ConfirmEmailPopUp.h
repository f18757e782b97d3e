#pragma once

// Shows the address typed in a sign-up or pairing form and asks whether it is right. Its future
// completes with the address after Yes and fails with it after No, each once the out animation
// has played; a popup taken away before the player answered fails as No does.

#include "async/TriggerFuture.h"
#include "core/seams/IScreenManager.h"
#include "ui/popups/FeaturePopUp.h"

#include <optional>
#include <string>

namespace brimble {

class ConfirmEmailPopUp final : public FeaturePopUp {
public:
    // `params`: a list whose first element is the address.
    static std::shared_ptr<ConfirmEmailPopUp> create(
        const std::shared_ptr<TriggerFuture<rt::Value>>& future, const std::optional<rt::Value>& params);
    // The class as the screen manager's showPopUpWithFuture takes it.
    static IScreenManager::PopUpWithFutureFactory popUpClass();
    const rt::ClassInfo& classInfo() const override;
    static const rt::ClassInfo& classRecord();

    const std::string& email() const { return _email; }
    std::shared_ptr<rt::MovieClip> popup() const { return _popup; }
    std::shared_ptr<rt::MovieClip> animation() const { return _animation; }

private:
    ConfirmEmailPopUp(std::shared_ptr<TriggerFuture<rt::Value>> future, std::string email);
    void build() override;
    void onAnswer(bool yes);
    void answer();
    void onLeave() override;

    std::shared_ptr<TriggerFuture<rt::Value>> _future;
    std::string _email;
    std::shared_ptr<rt::MovieClip> _popup;
    std::shared_ptr<rt::MovieClip> _animation;
    bool _yesClicked {false};
    bool _answered {false};
    // Set as the out animation's end takes the popup away, which answers it just after.
    bool _leavingAfterExit {false};
};

} // namespace brimble
