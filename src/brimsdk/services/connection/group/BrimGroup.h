#pragma once

#include "brimsdk/core/BrimModel.h"

#include <optional>
#include <string>

namespace brim {

// A group chat of the signed-in player; its id is the platform's group id. The group service
// keeps it from the groups of client data.
class BrimGroup : public BrimModel {
    RT_CLASS(BrimGroup)
public:
    explicit BrimGroup(std::string identity = "")
        : BrimModel(std::move(identity))
    {
    }

    const std::optional<std::string>& name() const { return _name; }

    std::optional<std::string> _name;
};

} // namespace brim
