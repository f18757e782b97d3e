/*
 * Compares incoming values with what a record holds, assigns only what differs and moves the
 * record's state so that the store can tell what to announce and write. Each change operation
 * first turns a written state back to idle, then compares, then assigns, and marks the record
 * changed last. Single values go through loose equality, lists are merged by item, and dynamic
 * data is merged key by key in place. Signals are created on first request, and a dispatch before
 * that does nothing. Dispatching, removing and changing the id need a model owned by a shared_ptr.
 */
#include "brimsdk/core/BrimModel.h"

#include "brimsdk/core/Store.h"
#include "brimsdk/utils/BrimLogger.h"
#include "runtime/json/JSON.h"
#include "runtime/values/Error.h"
#include "runtime/values/Number.h"

#include <cmath>
#include <exception>
#include <string>
#include <vector>

namespace brim {

RT_REFLECT(BrimModel, "com.corvane.brimsdk.models::BrimModel", rt::ScriptObject)
{
    RT_FIELD(_id).visibility(rt::Visibility::Protected);
    RT_FIELD(_isGarbage).internal();
    RT_FIELD(_state).internal();
    RT_FIELD(_data).internal();
    RT_FIELD(_updated).internal();
    RT_FIELD(_removed).internal();
}

RT_REFLECT(ModelSignal, "com.corvane.brimsdk.utils.func::Signal", rt::ScriptObject)
{
}

namespace {

// The keys a change merge walks: members of a dynamic object, indices of a list.
std::vector<std::string> keysOf(const rt::Value& v)
{
    std::vector<std::string> keys;
    if (v.isObject()) {
        keys = v.asObject()->keys();
    } else if (v.isArray()) {
        const auto n = v.asArray()->length();
        keys.reserve(n);
        for (std::size_t i = 0; i < n; ++i)
            keys.push_back(std::to_string(i));
    }
    return keys;
}

// An index key of a list ("0", "1", ...), or nothing for any other text.
std::optional<std::size_t> indexKey(const std::string& key)
{
    // Nine digits at most keep the number below 1,000,000,000, so it cannot overflow even a 32-bit
    // size_t.
    if (key.empty() || key.size() > 9)
        return std::nullopt;
    std::size_t n = 0;
    for (char c : key) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + static_cast<std::size_t>(c - '0');
    }
    // "0" is an index but "01" is not, so that each index has a single spelling.
    if (key.size() > 1 && key[0] == '0')
        return std::nullopt;
    return n;
}

// Reads a member missing from an object as null, so the merge treats an absent key and a null one
// alike.
rt::Value memberOf(const rt::Value& container, const std::string& key)
{
    if (container.isArray()) {
        if (auto i = indexKey(key))
            return container.asArray()->at(*i);
    }
    rt::Value v = container.get(key);
    return v.isUndefined() ? rt::Value::null() : v;
}

void setMemberOf(const rt::Value& container, const std::string& key, const rt::Value& value)
{
    if (container.isArray()) {
        if (auto i = indexKey(key)) {
            container.asArray()->set(*i, value);
            return;
        }
    }
    container.set(key, value);
}

void deleteOwnMember(const rt::Value& container, const std::string& key)
{
    if (container.isObject()) {
        container.asObject()->remove(key);
    } else if (container.isArray()) {
        auto i = indexKey(key);
        // Empties the slot instead of closing the gap, so later items keep their positions while
        // the merge goes on: [1,2,3] merged with [1,0,3] becomes [1,undefined,3].
        if (i && *i < container.asArray()->length())
            container.asArray()->set(*i, rt::Value());
    } else if (container.isReference()) {
        if (auto* dyn = container.asReference()->dynamicMembers())
            dyn->remove(key);
    }
}

// The stricter emptiness of object utilities: null, NaN, both booleans, an empty text or
// list, an object without members.
bool isEmptyObject(const rt::Value& v)
{
    switch (v.type()) {
    case rt::Value::Type::Undefined:
    case rt::Value::Type::Null:
    case rt::Value::Type::Boolean:
        return true;
    case rt::Value::Type::Number:
        // Zero is not empty here, although isEmptyValue() counts it as empty.
        return std::isnan(v.asNumber());
    case rt::Value::Type::String:
        return v.asString().empty();
    case rt::Value::Type::Array:
        return v.asArray()->length() == 0;
    case rt::Value::Type::Object:
        return v.asObject()->empty();
    default:
        return rt::enumerableKeys(v).empty();
    }
}

// A number, a text or a boolean as the change rules compare it with a value of another of
// the three kinds.
double comparedNumber(const rt::Value& v)
{
    // Callers must rule out null and reference types first, since whatever is neither boolean nor
    // number is read as text.
    if (v.isBoolean())
        return v.asBoolean() ? 1 : 0;
    if (v.isNumber())
        return v.asNumber();
    std::string_view text = v.asString();
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-'))
        digits.remove_prefix(1);
    // Only a decimal numeral: the hexadecimal form the language's own conversion reads is NaN here.
    if (digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        return std::nan("");
    return rt::stringToNumber(text);
}

// A written model counts as busy too, because every state but idle does.
bool isBusyModel(const rt::Value& v)
{
    auto model = BrimModel::fromValue(v);
    return model && model->state() != BrimModel::STATE_IDLE;
}

bool listContains(const rt::Array& list, const rt::Value& v)
{
    for (const auto& item : list.items) {
        if (item.strictEquals(v))
            return true;
    }
    return false;
}

const std::shared_ptr<rt::Array>& requireList(const rt::Value& v, std::string_view what)
{
    if (!v.isArray())
        throw rt::TypeError(std::string(what) + " is not a list");
    return v.asArray();
}

} // namespace

BrimModel::BrimModel(std::string identity)
    : _id(std::move(identity))
{
}

const ModelSignalPtr& BrimModel::updated()
{
    if (!_updated)
        _updated = std::make_shared<ModelSignal>();
    return _updated;
}

void BrimModel::dispatchUpdated()
{
    if (_updated)
        _updated->dispatch(std::static_pointer_cast<BrimModel>(shared_from_this()));
}

const ModelSignalPtr& BrimModel::removed()
{
    if (!_removed)
        _removed = std::make_shared<ModelSignal>();
    return _removed;
}

void BrimModel::dispatchRemoved()
{
    if (_removed) {
        // A listener may drop the last other holder of this model.
        auto self = std::static_pointer_cast<BrimModel>(shared_from_this());
        // The copy keeps the signal alive through the dispatch even if a listener clears
        // `_removed`.
        auto signal = _removed;
        signal->dispatch(self);
    }
}

BrimModelPtr BrimModel::remove()
{
    return Store::instance().removeModel(std::static_pointer_cast<BrimModel>(shared_from_this()));
}

std::set<std::string> BrimModel::doNotParse() const
{
    return {"_state", "_updated", "_removed", "_isGarbage"};
}

rt::Value BrimModel::getData(std::string_view key) const
{
    if (isEmptyValue(_data))
        return rt::Value::null();
    rt::Value v = _data.get(key);
    return v.isUndefined() ? rt::Value::null() : v;
}

rt::Value BrimModel::getField(std::string_view name) const
{
    // classInfo() is that of the object's real class, so code in this base reaches fields declared
    // by subclasses.
    return classInfo().get(*this, name);
}

void BrimModel::setField(std::string_view name, const rt::Value& value)
{
    classInfo().set(*this, name, value);
}

bool BrimModel::isEmptyValue(const rt::Value& v)
{
    return !v.toBoolean();
}

bool BrimModel::looselyEqual(const rt::Value& a, const rt::Value& b)
{
    if (a.isNullish() || b.isNullish())
        return a.isNullish() && b.isNullish();
    if (a.isReferenceType() || b.isReferenceType())
        return a.strictEquals(b);
    // NaN differs from itself here, so assigning NaN over NaN counts as a change.
    if (a.type() == b.type())
        return a.strictEquals(b);
    return comparedNumber(a) == comparedNumber(b);
}

// Runs before the comparison in each change operation, so that a written model whose value turns
// out the same, or whose change fails, ends idle.
void BrimModel::resetWrittenState()
{
    if (_state == STATE_WRITTEN)
        _state = STATE_IDLE;
}

bool BrimModel::changeProperty(std::string_view propName, const rt::Value& newValue)
{
    resetWrittenState();
    try {
        // A declared field that reads and writes is found once for both; the rest (dynamic
        // members, a field one way only) goes by name, which also raises their errors.
        const rt::FieldInfo* field = classInfo().field(propName);
        if (field && !(field->readable() && field->getter && field->writable() && field->setter))
            field = nullptr;
        rt::Value oldValue = field ? field->getter(*this) : getField(propName);
        if (!looselyEqual(oldValue, newValue)) {
            if (propName == "_id") {
                // The store moves its entry first, while the model still answers to its old id.
                auto self = std::static_pointer_cast<BrimModel>(shared_from_this());
                Store::instance().changeID(newValue.isNullish() ? std::string() : newValue.toString(), self);
            }
            if (field)
                field->setter(*this, newValue);
            else
                setField(propName, newValue);
            // Set after the assignment, so a setter that throws on a value of the wrong kind does
            // not mark the model changed.
            _state = STATE_CHANGED;
            return true;
        }
        return keptBusy(newValue);
    } catch (const std::exception& e) {
        changeFailed(propName, newValue, e);
        return false;
    }
}

bool BrimModel::keptBusy(const rt::Value& newValue)
{
    if (!isBusyModel(newValue))
        return false;
    // A changed model stays changed, as a subchange would hide that its own fields differ.
    if (_state != STATE_CHANGED)
        _state = STATE_SUBCHANGE;
    return true;
}

void BrimModel::changeFailed(std::string_view propName, const rt::Value& newValue, const std::exception& e) const
{
    BrimLogger::error(
        "model.changeProperty(" + std::string(propName) + ", " + BrimLogger::text(newValue) + ") failed - ", e);
}

bool BrimModel::changeIterableProperty(std::string_view propName, const rt::Value& newData, bool allowDelete)
{
    resetWrittenState();
    // The list pointer is copied before the temporary value from getField() dies; a reference
    // would dangle. A field that is not a list throws to the caller, unlike in changeProperty().
    const auto current = requireList(getField(propName), propName);
    const auto incoming = requireList(newData, "the new data");
    bool changed = false;
    bool subChanged = false;
    if (allowDelete) {
        std::vector<rt::Value> gone;
        for (const auto& item : current->items) {
            if (!listContains(*incoming, item))
                gone.push_back(item);
        }
        // Each entry of `gone` erases one match, so duplicates go as well: [a,a,b] against [b]
        // gathers a twice and ends as [b].
        for (const auto& item : gone) {
            for (auto it = current->items.begin(); it != current->items.end(); ++it) {
                if (it->strictEquals(item)) {
                    current->items.erase(it);
                    break;
                }
            }
        }
        changed = !gone.empty();
    }
    // A copy, in case the two are the same list.
    const rt::Array::Items additions = incoming->items;
    for (const auto& item : additions) {
        // `current` grows as the loop runs, so an item that comes twice is added once. Items
        // already held keep their places whatever the incoming order.
        if (!listContains(*current, item)) {
            current->push(item);
            changed = true;
        } else if (isBusyModel(item)) {
            subChanged = true;
        }
    }
    if (changed)
        _state = STATE_CHANGED;
    else if (subChanged && _state != STATE_CHANGED)
        _state = STATE_SUBCHANGE;
    // A busy item moves the state but is not reported here: the result is true only when an item
    // was added or erased.
    return changed;
}

bool BrimModel::changeDynamicProperty(std::string_view propName, const rt::Value& newData)
{
    resetWrittenState();
    try {
        // Text is taken as JSON. If it does not parse, the catch below returns false without a log
        // entry.
        rt::Value incoming = newData.isString() ? rt::JSON::parse(newData.asString()) : newData;
        rt::Value current = getField(propName);
        // With nothing to merge on one side, the incoming value is assigned whole, without a
        // comparison.
        if (isEmptyValue(current) || isEmptyValue(incoming)) {
            setField(propName, incoming);
            _state = STATE_CHANGED;
            return true;
        }
        unsigned code = _changeDynamicObj(current, incoming);
        if (code == MERGE_NONE)
            return false;
        // Any other code left here means the merge has already edited the held value in place, so
        // nothing remains to be assigned.
        if (code == MERGE_REPLACE)
            setField(propName, incoming);
        _state = STATE_CHANGED;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Merges `newObj` into `oldObj` and returns what the caller must still do, because a value cannot
// replace or remove itself in its container. Keys the incoming object lacks are kept:
// {"a":1,"b":2} with {"b":3} compares 2 with 3, gets MERGE_REPLACE, sets b to 3 and returns
// MERGE_CHANGED.
unsigned BrimModel::_changeDynamicObj(const rt::Value& oldObj, const rt::Value& newObj)
{
    const bool oldEmpty = isEmptyValue(oldObj);
    const bool newEmpty = isEmptyValue(newObj);
    if (oldEmpty && !newEmpty)
        return MERGE_REPLACE;
    // An empty incoming value asks for deletion, so null, false, 0 and "" each remove a filled
    // member.
    if (!oldEmpty && newEmpty)
        return MERGE_DELETE;
    unsigned result = MERGE_NONE;
    bool visited = false;
    for (const auto& key : keysOf(newObj)) {
        visited = true;
        const rt::Value incoming = memberOf(newObj, key);
        switch (_changeDynamicObj(memberOf(oldObj, key), incoming)) {
        case MERGE_NONE:
            continue;
        case MERGE_REPLACE:
            setMemberOf(oldObj, key, incoming);
            break;
        case MERGE_DELETE:
            if (oldObj.hasOwn(key))
                deleteOwnMember(oldObj, key);
            break;
        default:
            break;
        }
        result = MERGE_CHANGED;
    }
    // Lists, unlike objects, lose what the incoming one no longer has: [1,2,3] with [1,2] finds no
    // differing item in the loop and is then cut to two.
    if (oldObj.isArray() && newObj.isArray() && newObj.asArray()->length() < oldObj.asArray()->length()) {
        oldObj.asArray()->items.resize(newObj.asArray()->length());
        return MERGE_CHANGED;
    }
    if (visited)
        return result;
    if (looselyEqual(oldObj, newObj))
        return result;
    // An empty object over a filled one changes nothing; its keys stay.
    if (isEmptyObject(newObj))
        return result;
    return MERGE_REPLACE;
}

} // namespace brim
