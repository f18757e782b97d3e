#pragma once

// Stand-in of the header counters' shared bookkeeping, kept to the operations the start-up calls:
// each counter class counts the displays registered with it and the resynchronisations asked for,
// and keeps the value last pushed to it.

namespace brimble {

template<typename Counter> class HeaderCounterManager {
public:
    HeaderCounterManager() = delete;

    // Resynchronises the counter's displays with the current time.
    static void sync() { ++s_syncs; }
    // The number of displays registered with this counter.
    static int getCount() { return s_count; }

    static void registerDisplay() { ++s_count; }
    static void unregisterDisplay()
    {
        if (s_count > 0)
            --s_count;
    }
    static int syncCount() { return s_syncs; }

    // The value last pushed to the counter's displays, and how many pushes there were.
    static void push(int value)
    {
        s_value = value;
        ++s_pushes;
    }
    static int value() { return s_value; }
    static int pushes() { return s_pushes; }

    static void resetForTesting()
    {
        s_count = 0;
        s_syncs = 0;
        s_value = 0;
        s_pushes = 0;
    }

private:
    static inline int s_value {0};
    static inline int s_pushes {0};
    static inline int s_count {0};
    static inline int s_syncs {0};
};

} // namespace brimble
