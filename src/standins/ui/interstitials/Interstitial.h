#pragma once

// Stand-in of an interstitial definition, kept to the operations the start-up calls.

#include <functional>
#include <memory>
#include <string>

namespace rt {
class Sprite;
}

namespace brimble {

class Interstitial {
public:
    explicit Interstitial(std::string id = {})
        : _id(std::move(id))
    {
    }

    const std::string& id() const { return _id; }

    // Builds the interstitial's screen with the record as its one argument; it comes from the
    // fixed front-end table, never from server data.
    using DisplayClass = std::function<std::shared_ptr<rt::Sprite>(const std::shared_ptr<Interstitial>&)>;
    DisplayClass displayClass;

private:
    std::string _id;
};

} // namespace brimble
