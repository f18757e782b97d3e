#pragma once

#include "runtime/values/ScriptObject.h"
#include "runtime/values/Value.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace rt {

// A function used as a value (the original's Function): held by reference in a Value, so that it
// can be stored in dictionaries, compared by identity and called with a list of arguments.
class Function final : public ScriptObject {
public:
    using Body = std::function<Value(const std::vector<Value>& args)>;

    // Takes a callable of the argument list, or of nothing; one returning void gives undefined.
    template<typename F> static std::shared_ptr<Function> create(F&& fn)
    {
        using Fn = std::decay_t<F>;
        if constexpr (std::is_invocable_v<Fn&, const std::vector<Value>&>) {
            if constexpr (std::is_void_v<std::invoke_result_t<Fn&, const std::vector<Value>&>>)
                return std::make_shared<Function>(
                    Body([fn = Fn(std::forward<F>(fn))](const std::vector<Value>& a) mutable {
                        fn(a);
                        return Value();
                    }));
            else
                return std::make_shared<Function>(Body(std::forward<F>(fn)));
        } else {
            static_assert(std::is_invocable_v<Fn&>, "a function takes its argument list or nothing");
            if constexpr (std::is_void_v<std::invoke_result_t<Fn&>>)
                return std::make_shared<Function>(
                    Body([fn = Fn(std::forward<F>(fn))](const std::vector<Value>&) mutable {
                        fn();
                        return Value();
                    }));
            else
                return std::make_shared<Function>(
                    Body([fn = Fn(std::forward<F>(fn))](const std::vector<Value>&) mutable { return Value(fn()); }));
        }
    }

    explicit Function(Body body)
        : _body(std::move(body))
    {
    }

    Value call(const std::vector<Value>& args = {}) const { return _body ? _body(args) : Value(); }

    const ClassInfo& classInfo() const override;
    // "function Function() {}", as the original printed a function.
    std::string toString() const override;

private:
    Body _body;
};

// Whether the value holds a function.
inline bool isFunction(const Value& v)
{
    return static_cast<bool>(v.as<Function>());
}

} // namespace rt
