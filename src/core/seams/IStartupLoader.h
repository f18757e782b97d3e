#pragma once

#include "runtime/values/Value.h"

#include <functional>

namespace brimble {

// What the game server client and the session ask of the requests sent while the program starts
// (the start-up loader of the composition root): each answer once, or null when there is none.
class IStartupLoader {
public:
    using Callback = std::function<void(const rt::Value& result)>;

    virtual ~IStartupLoader() = default;

    // Hands the decoded answer (or null) to `callback`, now or when it comes.
    virtual void onVersion(Callback callback) = 0;
    virtual void onBrimbleInit(Callback callback) = 0;
    virtual void onGrandwellInit(Callback callback) = 0;
    // The request completed with a non-null answer that has not been handed out yet.
    virtual bool versionSuccess() const = 0;
    virtual bool brimbleInitSuccess() const = 0;
    virtual bool grandwellInitSuccess() const = 0;

    // The loader the program made; before it (or without one) a loader that sent nothing, which
    // calls every callback at once with null.
    static IStartupLoader& current();
    // The loader sets itself here when it is made and clears it (null) when it goes away.
    static void setCurrent(IStartupLoader* loader) { s_current = loader; }

private:
    class NoRequests;

    static inline IStartupLoader* s_current {nullptr};
};

class IStartupLoader::NoRequests final : public IStartupLoader {
public:
    void onVersion(Callback callback) override { answerNothing(callback); }
    void onBrimbleInit(Callback callback) override { answerNothing(callback); }
    void onGrandwellInit(Callback callback) override { answerNothing(callback); }
    bool versionSuccess() const override { return false; }
    bool brimbleInitSuccess() const override { return false; }
    bool grandwellInitSuccess() const override { return false; }

private:
    static void answerNothing(const Callback& callback)
    {
        if (callback)
            callback(rt::Value::null());
    }
};

inline IStartupLoader& IStartupLoader::current()
{
    static NoRequests none;
    return s_current ? *s_current : none;
}

} // namespace brimble
