#pragma once

#include "async/TriggerFuture.h"
#include "runtime/values/Value.h"
#include "ui/generic/Screen.h"

#include <memory>
#include <optional>
#include <string>

namespace rt {
class MovieClip;
}

namespace brimble {

// Asks the player to confirm switching an owned playlist on or off and shows what it costs. Its
// future succeeds on yes and fails on no, once the popup has gone.
class ConfirmPlaylistDeactivationPopUp : public Screen {
public:
    // params: [whether the playlist is activated now, its name].
    static std::shared_ptr<ConfirmPlaylistDeactivationPopUp> create(
        std::shared_ptr<TriggerFuture<rt::Value>> future, const std::optional<rt::Value>& params);
    const rt::ClassInfo& classInfo() const override;

    bool activates() const { return _activate; }
    const std::shared_ptr<rt::MovieClip>& popup() const { return _popup; }
    const std::shared_ptr<rt::MovieClip>& animation() const { return _animation; }

private:
    ConfirmPlaylistDeactivationPopUp(
        std::shared_ptr<TriggerFuture<rt::Value>> future, const std::optional<rt::Value>& params);
    void onArrive() override;
    void onYes();
    void onNo();
    void exit();
    void onExitAnimationCompleted();

    std::shared_ptr<TriggerFuture<rt::Value>> _future;
    bool _activate {false};
    std::string _playlistName;
    bool _yesClicked {false};
    bool _answered {false};
    std::shared_ptr<rt::MovieClip> _popup;
    std::shared_ptr<rt::MovieClip> _animation;
};

} // namespace brimble
