#pragma once

#include "runtime/reflect/Reflection.h"

#include <memory>

namespace brim {

// A model field that points back up to its owner (a message to its chat, a chat to its
// connection, a contact to its user): held weakly, since the owner holds the field's model, and
// read and written by name like any other model field.
template<typename T> class WeakModel {
public:
    WeakModel() = default;
    WeakModel(const std::shared_ptr<T>& model)
        : _model(model)
    {
    }

    std::shared_ptr<T> lock() const { return _model.lock(); }
    explicit operator bool() const { return !_model.expired(); }

private:
    std::weak_ptr<T> _model;
};

} // namespace brim

namespace rt {

template<typename T> struct FieldTraits<brim::WeakModel<T>> {
    static std::string typeName() { return T::staticClassInfo().qualifiedName; }
    static Value toValue(const brim::WeakModel<T>& v)
    {
        auto model = v.lock();
        return model ? Value(model) : Value::null();
    }
    static brim::WeakModel<T> fromValue(const Value& v)
    {
        return brim::WeakModel<T>(FieldTraits<std::shared_ptr<T>>::fromValue(v));
    }
};

} // namespace rt
