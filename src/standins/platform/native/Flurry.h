// Stand-in for the analytics extension, kept to the operations the start-up calls.
#pragma once

namespace brimble {

// The analytics extension; it only remembers whether its own logging was switched on.
class Flurry {
public:
    static Flurry& getInstance();

    void setLogEnabled(bool enabled) { _logEnabled = enabled; }
    bool logEnabled() const { return _logEnabled; }

    static void resetForTesting();

private:
    Flurry() = default;

    bool _logEnabled {false};
};

} // namespace brimble
