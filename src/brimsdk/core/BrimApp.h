#pragma once

#include "brimsdk/core/BrimModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace brim {

// One application of the maker's game family, keyed by its application id. Host and token stay
// null until the platform sends them.
class BrimApp : public BrimModel {
    RT_CLASS(BrimApp)
public:
    static constexpr std::string_view BRIMBLE = "Brimble";
    static constexpr std::string_view FLICKORY = "Flickory";
    // The multi-game product's id.
    static constexpr std::string_view NATTERLY = "Grandwell";
    static constexpr std::string_view WENDMERE = "Ostrelle";
    static constexpr std::string_view DAPPLEBY = "Dappleby";

    explicit BrimApp(std::string identity = "");

    const std::string& displayName() const { return _displayName; }
    std::uint32_t numPendingEvents() const { return _numEvents; }
    const std::optional<std::string>& host() const { return _host; }
    const std::optional<std::string>& authToken() const { return _authToken; }
    // The address prefix that opens this application: the first of its open addresses.
    std::optional<std::string> openURL() const;

    // The token authenticates requests to the app's server: it never goes to the model database.
    std::set<std::string> doNotParse() const override;

    std::string _displayName;
    std::optional<std::string> _iconURL;
    std::optional<std::string> _installURL;
    std::uint32_t _numEvents {0};
    bool _availableToUser {false};
    std::optional<std::string> _host;
    std::optional<std::string> _authToken;
    std::shared_ptr<rt::Array> _openURLs;
};

} // namespace brim
