#pragma once

// Stand-in of the deep-link handling, kept to the operations the start-up calls.

#include "app/controller/AbstractController.h"

#include <memory>
#include <optional>
#include <string>

namespace brimble {

class DeepLinkingController : public AbstractController {
public:
    // A new controller with the built-in link types.
    static std::shared_ptr<DeepLinkingController> create() { return std::make_shared<DeepLinkingController>(); }

    DeepLinkingController() = default;

    // The launch URL handed over last; none before.
    const std::optional<std::string>& path() const { return _path; }
    void setPath(std::string value) { _path = std::move(value); }

private:
    std::optional<std::string> _path;
};

} // namespace brimble
