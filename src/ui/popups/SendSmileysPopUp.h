#pragma once

#include "core/seams/IScreenManager.h"
#include "ui/popups/FeaturePopUp.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt {
class MovieClip;
class TextField;
} // namespace rt

namespace brimble {

class ScrollController;
template<typename T> class TriggerFuture;

// The sheet shown before a free chat message leaves: the messaging app's 24 stickers on swiping
// pages with paging dots, a button to that app's chat with the opponent, a close button and a
// do-not-show-again box. Whatever the player does, the message is sent: the future completes on
// both exits.
class SendSmileysPopUp final : public FeaturePopUp {
public:
    static constexpr std::string_view DONT_SHOW_AGAIN_SEND_SMILEY_POPUP = "DontShowAgainSendSmileyPopUp";

    static std::shared_ptr<SendSmileysPopUp> create(
        const std::shared_ptr<TriggerFuture<rt::Value>>& future, const std::optional<rt::Value>& params);
    static IScreenManager::PopUpWithFutureFactory popUpClass();
    const rt::ClassInfo& classInfo() const override;
    ~SendSmileysPopUp() override;

    // A do-not-show-again box flips; ticked, it darkens its caption, sets `flag` and logs
    // `disableEvent`; cleared, it takes away the flag the player holds.
    static void toggleDontShowAgain(const std::shared_ptr<rt::MovieClip>& check,
        const std::shared_ptr<rt::TextField>& caption, const std::string& flag, const std::string& disableEvent);
    // 1 to n in a random order made of one cycle: no number keeps its place.
    static std::vector<int> shuffledArray(int n);

    void onPageChange();
    void onDontShowAgainClick();
    void goToNatterly();
    void closePopUp();

    const std::optional<std::string>& brimId() const { return _brimId; }
    const std::shared_ptr<rt::MovieClip>& popUp() const { return _popUp; }
    const std::vector<std::shared_ptr<rt::MovieClip>>& pagingDots() const { return _pagingDots; }
    const std::vector<std::shared_ptr<rt::MovieClip>>& stickers() const { return _stickers; }
    const std::shared_ptr<ScrollController>& scrollController() const { return _scrollController; }

private:
    SendSmileysPopUp(std::shared_ptr<TriggerFuture<rt::Value>> future, std::optional<std::string> brimId);
    void build() override;
    void setupContent();
    void setupScrollController();

    std::shared_ptr<TriggerFuture<rt::Value>> _future;
    std::optional<std::string> _brimId;
    std::shared_ptr<rt::MovieClip> _popUp;
    std::shared_ptr<rt::MovieClip> _popUpAnimation;
    std::shared_ptr<ScrollController> _scrollController;
    std::vector<std::shared_ptr<rt::MovieClip>> _pagingDots;
    std::vector<std::shared_ptr<rt::MovieClip>> _stickers;
};

} // namespace brimble
