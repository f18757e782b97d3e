#pragma once

#include <optional>
#include <string>

namespace brimble {

// One answer choice of a question as the player sees it.
class LiveEventChoice {
public:
    explicit LiveEventChoice(std::optional<std::string> label)
        : _label(std::move(label))
    {
    }
    virtual ~LiveEventChoice() = default;

    const std::optional<std::string>& label() const { return _label; }
    virtual bool isRight() const { return false; }

private:
    std::optional<std::string> _label;
};

} // namespace brimble
