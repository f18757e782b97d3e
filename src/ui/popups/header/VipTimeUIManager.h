#pragma once

#include "ui/popups/header/CountdownTimer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rt {
class MovieClip;
class Timer;
} // namespace rt

namespace brimble {

// Turns the end of the player's VIP time into the VIP state the screens show (VIP, ending soon,
// just ended) and a short time-left text of the two largest units; counts down once a second,
// keeps the registered VIP widgets up to date and announces every change of the VIP state.
class VipTimeUIManager {
public:
    using Callback = std::function<void()>;
    // A registered callback; removal finds it by this handle.
    using CallbackPtr = std::shared_ptr<Callback>;

    VipTimeUIManager() = delete;

    // The end of the VIP time in whole seconds since 1970; 0 or less: none.
    static void initClock(std::int64_t timestamp);
    static void sync();
    static bool isVipStatusExpiringSoon() { return _willExpireSoon || _expired; }
    static void computeTimeLeft();
    static const std::string& getTimeLeft() { return _timeLeft; }
    static void updateUI();
    static int getCount();

    static void registerVipStatus(const std::shared_ptr<rt::MovieClip>& vipStatus);
    static void updateVipStatusUI(const std::shared_ptr<rt::MovieClip>& vipStatus);
    static void unRegisterVipStatus(const std::shared_ptr<rt::MovieClip>& vipStatus);
    static void registerVipHeader(const std::shared_ptr<rt::MovieClip>& vipHeader);
    static void unRegisterVipHeader(const std::shared_ptr<rt::MovieClip>& vipHeader);
    static void updateVipHeaderUI(const std::shared_ptr<rt::MovieClip>& vipHeader);
    static void registerVipShopMobileStatus(const std::shared_ptr<rt::MovieClip>& vipMobileStatus);
    static void updateVipShopMobileStatusUI(const std::shared_ptr<rt::MovieClip>& vipMobileStatus);
    static void unRegisterVipShopMobileStatus(const std::shared_ptr<rt::MovieClip>& vipMobileStatus);
    static void registerVipMobileStatus(const std::shared_ptr<rt::MovieClip>& vipMobileStatus);
    static void updateVipMobileStatusUI(const std::shared_ptr<rt::MovieClip>& vipMobileStatus);
    static void unRegisterVipMobileStatus(const std::shared_ptr<rt::MovieClip>& vipMobileStatus);
    static void registerChatCallback(const CallbackPtr& callback);
    static void unregisterChatCallback(const CallbackPtr& callback);

    // The state (the diagnostics and tests read it).
    static bool isVip() { return _isVip; }
    static bool expired() { return _expired; }
    static bool willExpireSoon() { return _willExpireSoon; }
    static bool running();
    static void resetForTesting();

private:
    using Clips = std::vector<std::shared_ptr<rt::MovieClip>>;
    static void onTick();
    static void onVipStatusChange();
    static std::string timeLeftPhrase();

    static inline std::shared_ptr<rt::Timer> _timer;
    static inline std::int64_t _targetTimestamp {0};
    static inline CountdownTimer::Units _units;
    static inline bool _expired {false};
    static inline bool _isVip {false};
    static inline bool _willExpireSoon {false};
    static inline std::string _timeLeft;
    static inline Clips _vipStatuses;
    static inline Clips _vipHeaders;
    static inline std::vector<CallbackPtr> _vipChatCallbacks;
    static inline Clips _vipShopMobileStatuses;
    static inline Clips _vipMobileStatuses;
};

} // namespace brimble
