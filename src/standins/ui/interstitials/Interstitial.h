#pragma once

// Stand-in of an interstitial definition, kept to the operations the start-up calls.

#include <string>

namespace brimble {

class Interstitial {
public:
    explicit Interstitial(std::string id = {})
        : _id(std::move(id))
    {
    }

    const std::string& id() const { return _id; }

private:
    std::string _id;
};

} // namespace brimble
