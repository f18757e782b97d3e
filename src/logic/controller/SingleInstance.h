#pragma once

// The controllers' class getter (`PvPController::instance()` ...). The game builds one controller
// of each kind, so the instance is simply the one built last; all it needs is that no controller
// outlives its entry here, which the destructor sees to.

namespace brimble {

template<typename T> class SingleInstance {
public:
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // The controller built last, or null.
    static T* instance() { return static_cast<T*>(s_instance); }
    static void resetForTesting() { s_instance = nullptr; }

protected:
    // The entry holds the base: the controller is not a T yet while this runs (nor any more in
    // the destructor), so it is cast only when read.
    SingleInstance() { s_instance = this; }
    ~SingleInstance()
    {
        if (s_instance == this)
            s_instance = nullptr;
    }

private:
    static inline SingleInstance* s_instance {nullptr};
};

} // namespace brimble
