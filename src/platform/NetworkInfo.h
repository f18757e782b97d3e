#pragma once

#include "brimsdk/anes/INetworkInfo.h"

#include <memory>

namespace brimble {

// The network state for the platform library: the connection afresh at every question, the
// Wi-Fi answer as refreshed at construction and at each return of the application.
class NetworkInfo : public brim::INetworkInfo {
public:
    NetworkInfo();
    ~NetworkInfo() override;

    bool isConnected() override;
    bool isOnWifi() override { return _isOnWifi; }
    void updateWifiStatus();

private:
    bool _isOnWifi {false};
    std::shared_ptr<bool> _alive {std::make_shared<bool>(true)};
};

} // namespace brimble
