#pragma once

#include "core/seams/IScreenManager.h"
#include "ui/popups/FeaturePopUp.h"

#include <memory>
#include <optional>
#include <string>

namespace rt {
class MovieClip;
}

namespace brimble {

// The choice offered when a chat message costs a power-up: spend it and send (the future
// completes), or chat in the messaging app for free (the future fails with true); closing fails it
// with false. A box keeps the popup away for good. The future settles once the popup is gone.
class NatterlyOrUsePowerUpPopUp final : public FeaturePopUp {
public:
    static constexpr std::string_view DONT_SHOW_AGAIN_NATTERLY_OR_USE_POWER_UP_POPUP
        = "DontShowAgainNatterlyOrUsePowerUpPopUp";

    static std::shared_ptr<NatterlyOrUsePowerUpPopUp> create(
        const std::shared_ptr<TriggerFuture<rt::Value>>& future, const std::optional<rt::Value>& params);
    static IScreenManager::PopUpWithFutureFactory popUpClass();
    const rt::ClassInfo& classInfo() const override;

    void onClickYes();
    void onClickGetNatterly();
    void onClickClose();
    void onClickDontShowAgain();

    const std::string& name() const { return _name; }
    const std::shared_ptr<rt::MovieClip>& popUp() const { return _popUp; }

private:
    NatterlyOrUsePowerUpPopUp(std::shared_ptr<TriggerFuture<rt::Value>> future, std::string name);
    void build() override;
    void setupContent();
    void closeThen(std::function<void(TriggerFuture<rt::Value>&)> settle);

    std::shared_ptr<TriggerFuture<rt::Value>> _future;
    std::string _name;
    std::shared_ptr<rt::MovieClip> _popUp;
    std::shared_ptr<rt::MovieClip> _popUpAnimation;
};

} // namespace brimble
