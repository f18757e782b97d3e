#pragma once

#include <any>
#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace brimble {

namespace detail {

// The one parameter of a callable's call operator, without const and reference.
template<typename F> struct SingleParameter;
template<typename C, typename R, typename A> struct SingleParameter<R (C::*)(A) const> {
    using type = std::remove_cvref_t<A>;
};
template<typename C, typename R, typename A> struct SingleParameter<R (C::*)(A)> {
    using type = std::remove_cvref_t<A>;
};
template<typename F>
concept TypedCallable = requires
{
    &F::operator();
}
&&!std::invocable<F&> && !std::invocable<F&, const std::any&>;

} // namespace detail

// A callback registered on a proxy: either it takes the announced value or it takes nothing.
// Copies share one identity, which removeListener compares.
class ProxyCallback {
public:
    ProxyCallback() = default;
    template<typename F>
    requires std::invocable<F&> ProxyCallback(F f)
        : _impl(std::make_shared<const Impl>(Impl {nextIdentity(), false, std::move(f), {}}))
    {
    }
    template<typename F>
    requires(!std::invocable<F&> && std::invocable<F&, const std::any&>) ProxyCallback(F f)
        : _impl(std::make_shared<const Impl>(Impl {nextIdentity(), true, {}, std::move(f)}))
    {
    }
    // A callable with one parameter of a declared type (a lambda taking the player record):
    // the announced value reaches it as that type.
    template<detail::TypedCallable F>
    ProxyCallback(F f)
        : ProxyCallback(taking<typename detail::SingleParameter<decltype(&F::operator())>::type>(std::move(f)))
    {
    }
    // A callback that takes the value as T: an announced value of another type reaches it as T's
    // empty value (a null pointer, an empty list).
    template<typename T, typename F> static ProxyCallback taking(F f)
    {
        return ProxyCallback([f = std::move(f)](const std::any& value) mutable {
            if (const T* typed = std::any_cast<T>(&value))
                f(*typed);
            else
                f(T {});
        });
    }

    bool takesValue() const { return _impl && _impl->takesValue; }
    std::uint64_t identity() const { return _impl ? _impl->identity : 0; }
    explicit operator bool() const { return _impl != nullptr; }
    void operator()(const std::any& value) const
    {
        if (_impl)
            invoke(value);
    }
    friend bool operator==(const ProxyCallback& a, const ProxyCallback& b) { return a.identity() == b.identity(); }

private:
    friend class AbstractProxy;
    struct Impl {
        std::uint64_t identity;
        bool takesValue;
        // Mutable: a callback may keep state between calls, as a function of the original may.
        mutable std::function<void()> plain;
        mutable std::function<void(const std::any&)> withValue;
    };
    static std::uint64_t nextIdentity()
    {
        static std::uint64_t last {0};
        return ++last;
    }

    void invoke(const std::any& value) const
    {
        if (takesValue())
            _impl->withValue(value);
        else
            _impl->plain();
    }

    // Shared by the copies.
    std::shared_ptr<const Impl> _impl;
};

// Base of the observable caches the screens share: callbacks registered per update key run when
// the value the key names is announced.
class AbstractProxy {
public:
    AbstractProxy() = default;
    virtual ~AbstractProxy() = default;
    AbstractProxy(const AbstractProxy&) = delete;
    AbstractProxy& operator=(const AbstractProxy&) = delete;

    // Appends the callback (one registered twice is called twice).
    void addListener(std::string_view key, ProxyCallback callback);
    // Removes every registration of that callback for the key.
    void removeListener(std::string_view key, const ProxyCallback& callback);
    std::vector<ProxyCallback>& getListenerList(std::string_view key);
    // Calls the key's callbacks in registration order, those added meanwhile included.
    void triggerUpdate(std::string_view key);
    // The field the key names; empty for any other key.
    virtual std::any getAttr(std::string_view key) const;
    // The number of registrations over all keys.
    int getCount() const;
    // Drops every registration.
    virtual void purge();

private:
    // The walk by index of each running announcement, per key: removals before the position move
    // it back, so nobody is skipped and no removed callback is called.
    struct Walk {
        std::string key;
        std::size_t next {0};
        bool purged {false};
    };
    std::map<std::string, std::vector<ProxyCallback>, std::less<>> _listeners;
    std::vector<Walk*> _walks;
    // Registrations removed while a walk runs stay alive until the outermost walk ends, so the
    // callback running at that moment is never destroyed under its own feet.
    std::vector<ProxyCallback> _retired;
};

} // namespace brimble
