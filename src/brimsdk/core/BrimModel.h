#pragma once

#include "async/Signal.h"
#include "runtime/reflect/Reflection.h"
#include "runtime/values/Value.h"

#include <exception>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace brim {

class BrimModel;
using BrimModelPtr = std::shared_ptr<BrimModel>;

// Every model signal carries the model it announces. It is a value as well, so that a model's
// `_updated` and `_removed` are reached by name like its other fields.
class ModelSignal : public brimble::Signal<BrimModelPtr>, public rt::ScriptObject {
    RT_CLASS(ModelSignal)
};
using ModelSignalPtr = std::shared_ptr<ModelSignal>;

// Base of every record the platform library keeps in its model store. Services never assign
// fields directly: the change operations compare, assign what differs and move `_state`, which
// tells the store whether to announce and write the model. Fields are reached by their declared
// names (with the leading underscore) through the class registry, so subclasses declare their
// fields with RT_FIELD(...).internal().
class BrimModel : public rt::ScriptObject {
    RT_CLASS(BrimModel)
public:
    static constexpr std::string_view STATE_IDLE = "STATE_IDLE";
    static constexpr std::string_view STATE_SUBCHANGE = "STATE_SUBCHANGE";
    static constexpr std::string_view STATE_CHANGED = "STATE_CHANGED";
    static constexpr std::string_view STATE_WRITTEN = "STATE_WRITTEN";

    explicit BrimModel(std::string identity = "");
    ~BrimModel() override = default;

    const std::string& id() const { return _id; }
    // Created on first use.
    virtual const ModelSignalPtr& updated();
    virtual void dispatchUpdated();
    virtual const ModelSignalPtr& removed();
    virtual void dispatchRemoved();
    // Whether anybody asked for the signal yet (the store queues only a created one).
    bool hasUpdatedSignal() const { return _updated != nullptr; }

    // Takes the model out of the store: the removed model, or null when the store did not hold it.
    virtual BrimModelPtr remove();
    // Fields the model database never writes or reads back; a new set on every read.
    virtual std::set<std::string> doNotParse() const;
    // The database table shared by several classes; none derives it from the class name.
    virtual std::optional<std::string> tableOverride() const { return std::nullopt; }

    rt::Value getData(std::string_view key) const;
    // The model's content as it is held.
    const rt::Value& data() const { return _data; }
    virtual bool changeProperty(std::string_view propName, const rt::Value& newValue);
    // changeProperty of a declared field its caller holds, by the same rules (the comparison,
    // the conversion, the state, a failure logged under propName) without finding the field by
    // name; never for the id, which the store must move.
    template<typename T> bool changeField(std::string_view propName, T& field, const rt::Value& newValue)
    {
        return changeThrough(propName, field, newValue, [&field](T&& value) { field = std::move(value); });
    }
    // The same for a property read and written through accessors: `current` is what its getter
    // gives, `set` its setter.
    template<typename T, typename Set>
    bool changeThrough(std::string_view propName, const T& current, const rt::Value& newValue, Set&& set)
    {
        resetWrittenState();
        try {
            if (!looselyEqual(rt::FieldTraits<T>::toValue(current), newValue)) {
                set(rt::FieldTraits<T>::fromValue(newValue));
                _state = STATE_CHANGED;
                return true;
            }
        } catch (const std::exception& e) {
            changeFailed(propName, newValue, e);
            return false;
        }
        return keptBusy(newValue);
    }
    // changeProperty("_data", newData).
    bool changeData(const rt::Value& newData) { return changeField("_data", _data, newData); }
    virtual bool changeIterableProperty(std::string_view propName, const rt::Value& newData, bool allowDelete = false);
    virtual bool changeDynamicProperty(std::string_view propName, const rt::Value& newData);

    // Library-internal state, read and moved by the store, the database and the services.
    const std::string& state() const { return _state; }
    void setState(std::string_view state) { _state = std::string(state); }
    bool isGarbage() const { return _isGarbage; }
    void setIsGarbage(bool value) { _isGarbage = value; }
    bool isDirty() const { return _state == STATE_CHANGED || _state == STATE_SUBCHANGE; }

    // Field access by declared name; throws rt::ReferenceError for a name the class lacks.
    rt::Value getField(std::string_view name) const;
    void setField(std::string_view name, const rt::Value& value);

    // The model a value holds, or null.
    static BrimModelPtr fromValue(const rt::Value& value) { return value.as<BrimModel>(); }

    // Emptiness of the change rules: null, false, 0, NaN and "" are empty.
    static bool isEmptyValue(const rt::Value& v);
    // Loose equality of the change rules and the store's filters: lists, dynamic objects and
    // models equal only themselves; numbers, texts and booleans of different kinds compare as
    // numbers, a text read as a decimal numeral only ("0x10" is not 16).
    static bool looselyEqual(const rt::Value& a, const rt::Value& b);

protected:
    std::string _id;

private:
    // Merge codes of _changeDynamicObj.
    enum : unsigned { MERGE_NONE = 0, MERGE_REPLACE = 1, MERGE_DELETE = 2, MERGE_CHANGED = 3 };
    unsigned _changeDynamicObj(const rt::Value& oldObj, const rt::Value& newObj);
    void resetWrittenState();
    // What a change that found the value already held returns, the state moved for a busy model.
    bool keptBusy(const rt::Value& newValue);
    void changeFailed(std::string_view propName, const rt::Value& newValue, const std::exception& e) const;

    bool _isGarbage {false};
    std::string _state {STATE_CHANGED};
    ModelSignalPtr _updated;
    ModelSignalPtr _removed;
    rt::Value _data {rt::Value::null()};

    friend class Store;
};

} // namespace brim
