#pragma once

#include "brimsdk/core/BrimModel.h"

#include <memory>
#include <string_view>
#include <vector>

namespace brim {

class BrimApp;

// Where app entries of any platform reply become BrimApp models. Reached through Brim; only one
// instance exists.
class AppService {
public:
    static AppService& instance();
    // Throws "AppService should only be accessed via Brim.appService" when the instance exists already.
    AppService();
    AppService(const AppService&) = delete;
    AppService& operator=(const AppService&) = delete;

    const ModelSignalPtr addedApp;
    const ModelSignalPtr updatedApp;
    const ModelSignalPtr changedApp;

    // The app of one reply entry ("appId", else "id", copied into "appId"); null without an id.
    // Members present are copied, others left as they were; "openUrls" only adds. A "host" that
    // is not a host name with an optional port is left out with a warning: authenticated
    // requests go there.
    std::shared_ptr<BrimApp> processAppData(const rt::Value& appData, bool write = true);
    std::shared_ptr<BrimApp> getCachedApp(std::string_view appName) const;
    std::vector<std::shared_ptr<BrimApp>> getCachedApps() const;

    // Whether the text is a host name or IPv4 address with an optional port.
    static bool isHostWithPort(std::string_view host);

    static void resetForTesting();
};

} // namespace brim
