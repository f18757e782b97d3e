#pragma once

#include "runtime/values/Error.h"

#include <memory>

namespace brim {

// The one instance of a service class of the library, built on first use. The class's
// constructor calls claim() so that building a second instance (by hand, beside instance())
// fails with the class's own message.
template<typename T> class ServiceSingleton {
public:
    static T& instance()
    {
        auto& s = slot();
        if (!s)
            s = std::make_unique<T>();
        return *s;
    }
    static bool exists() { return slot() != nullptr; }
    static void claim(const char* message)
    {
        if (constructed())
            throw rt::Error(message);
        constructed() = true;
    }
    // Drops the instance; the next instance() builds a fresh one.
    static void reset()
    {
        slot().reset();
        constructed() = false;
    }

private:
    static std::unique_ptr<T>& slot()
    {
        static std::unique_ptr<T> s;
        return s;
    }
    static bool& constructed()
    {
        static bool c = false;
        return c;
    }
};

} // namespace brim
