#pragma once

#include "brimsdk/core/BrimModel.h"

#include <memory>
#include <optional>
#include <string>

namespace rt {
class Array;
}

namespace brim {

// One application of the maker's game family, keyed by its application id. Host and token stay
// null until the platform sends them.
class BrimApp : public BrimModel {
    RT_CLASS(BrimApp)
public:
    explicit BrimApp(std::string identity = "");

    const std::string& displayName() const { return _displayName; }
    const std::optional<std::string>& host() const { return _host; }
    const std::optional<std::string>& authToken() const { return _authToken; }

    std::string _displayName;
    std::shared_ptr<rt::Array> _openURLs;
    std::optional<std::string> _host;
    std::optional<std::string> _authToken;
};

} // namespace brim
