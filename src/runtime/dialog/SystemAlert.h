#pragma once

#include <functional>
#include <optional>
#include <string>

namespace rt {

// The desktop's own alert: a message box with one or two buttons, shown on a thread of its own so
// the script thread goes on. The pressed button's index (0 the first, 1 the second) comes back on
// a later turn of the loop that showed it, never inside show(); a box that cannot be shown (no
// display) answers 0, as its first button.
class SystemAlert {
public:
    struct Request {
        std::string title;
        std::string message;
        std::string firstButton; // the escape key's
        std::optional<std::string> secondButton; // the return key's
    };

    static void show(Request request, std::function<void(unsigned pressed)> answered);
};

} // namespace rt
