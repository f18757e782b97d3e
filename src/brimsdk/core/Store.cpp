/*
 * Keeps the process-wide registry of models, a map from class to id to model, and turns each
 * change to it into signals and database calls. Changes enter through updateModel, which registers
 * a dirty model, queues its signals and writes it if it was already known; removals announce
 * themselves at once and then delete the rows. Bulk refreshes either flag, update and sweep models
 * as garbage, or compare the registry with a list to keep. Custom models travel through the
 * request sender, and their replies end in the same updateModel path. Requests made before a
 * sender exists wait on one shared future.
 */
#include "brimsdk/core/Store.h"

#include "brimsdk/constants/BrimSdkErrors.h"
#include "brimsdk/core/BrimSignalQueue.h"
#include "brimsdk/datastore/LocalDatabase.h"
#include "brimsdk/utils/BrimLogger.h"
#include "runtime/testing/ResetList.h"
#include "runtime/values/Error.h"

#include <algorithm>

namespace brim {

namespace {
std::unique_ptr<Store>& slot()
{
    static std::unique_ptr<Store> instance;
    return instance;
}
// Moves in step with slot(): the constructor sets it and resetForTesting clears both, otherwise
// instance() would throw on its next use.
bool constructed = false;

bool hasFilter(const Store::Filter& propName)
{
    return propName && !propName->empty();
}

// Gives null for a missing key and for a value that has no members, so nested lookups into a reply
// can run through an absent level without a check at each step.
rt::Value member(const rt::Value& v, std::string_view key)
{
    if (!v.isObject() && !v.isArray() && !v.isReference())
        return rt::Value::null();
    rt::Value m = v.get(key);
    return m.isUndefined() ? rt::Value::null() : m;
}
} // namespace

Store& Store::instance()
{
    auto& s = slot();
    if (!s)
        s = std::make_unique<Store>();
    return *s;
}

Store::Store()
{
    if (constructed)
        throw rt::Error("Store should only be accessed by the sdk.");
    constructed = true;
    static const rt::testing::ResetOnce resetRegistration {"brim::Store", &Store::resetForTesting};
}

void Store::resetForTesting()
{
    slot().reset();
    constructed = false;
}

// Connects to the local database only on first need, so a database set earlier through setDatabase
// is used instead.
IModelDatabase& Store::database()
{
    if (!_database)
        _database = LocalDatabase::storeConnection();
    return *_database;
}

BrimModelPtr Store::getModel(const rt::ClassInfo& type, std::string_view id) const
{
    auto it = _models.find(&type);
    if (it == _models.end())
        return nullptr;
    auto m = it->second.find(id);
    return m == it->second.end() ? nullptr : m->second;
}

// The result is a separate list of shared pointers, so callers may remove models from the store
// while they walk it. Only an absent name means no filter here; an empty one is looked up as a
// field.
Store::ModelList Store::getModelsOfType(
    const rt::ClassInfo& type, const Filter& propName, const rt::Value& propVal) const
{
    ModelList out;
    auto it = _models.find(&type);
    if (it == _models.end())
        return out;
    out.reserve(it->second.size());
    for (const auto& [id, model] : it->second) {
        if (!model)
            continue;
        if (!propName || BrimModel::looselyEqual(model->getField(*propName), propVal))
            out.push_back(model);
    }
    // By id, so that sweeps and their signals run in an order that does not depend on hashing.
    std::sort(out.begin(), out.end(), [](const BrimModelPtr& a, const BrimModelPtr& b) { return a->id() < b->id(); });
    return out;
}

// A model that is not dirty is neither registered nor announced; it only loses its garbage mark. A
// first registration queues "added" and "changed" and leaves the state as it was, without a
// database write. If the model is still dirty on the next call, it counts as known, is queued as
// "updated" and can be written.
BrimModelPtr Store::updateModel(const BrimModelPtr& model, bool dispatchNow, bool write)
{
    if (!model)
        throw rt::TypeError("updateModel needs a model");
    if (model->isDirty()) {
        const rt::ClassInfo& type = model->classInfo();
        auto& registry = _models[&type];
        auto& entry = registry[model->id()];
        // Read before the entry is replaced, so a different instance under an id already held
        // counts as an update, not an addition.
        const bool known = entry != nullptr;
        if (entry != model)
            entry = model;
        auto& queue = BrimSignalQueue::instance();
        ClassSignals& signals = _signalsOf(type);
        const rt::Value value(model);
        if (known) {
            queue.queueSignalWithValue(_signal(signals.updated), value);
            if (model->hasUpdatedSignal())
                queue.queueSignalWithValue(model->updated(), value);
            if (write) {
                // The database reads the dirty states of the model and what it holds.
                database().insertModel(model);
                model->setState(BrimModel::STATE_WRITTEN);
            } else {
                model->setState(BrimModel::STATE_IDLE);
            }
        } else {
            queue.queueSignalWithValue(_signal(signals.added), value);
        }
        queue.queueSignalWithValue(_signal(signals.changed), value);
    }
    // Runs for unchanged models too: being passed here is what saves a flagged model from the next
    // takeOut.
    if (model->isGarbage())
        model->setIsGarbage(false);
    // Releases the whole shared queue, including signals that earlier calls left waiting.
    if (dispatchNow)
        BrimSignalQueue::instance().releaseSignalDispatchQueue();
    return model;
}

BrimModelPtr Store::removeModelById(const rt::ClassInfo& type, std::string_view id)
{
    auto it = _models.find(&type);
    if (it == _models.end())
        return nullptr;
    auto m = it->second.find(id);
    if (m == it->second.end() || !m->second)
        return nullptr;
    // This copy keeps the model alive once its entry is erased. The erase comes before the
    // signals, so listeners that look up the id no longer find the model.
    BrimModelPtr model = m->second;
    it->second.erase(m);
    model->dispatchRemoved();
    removed(type)->dispatch(model);
    changed(type)->dispatch(model);
    database().removeModelRows(model);
    return model;
}

BrimModelPtr Store::removeModel(const BrimModelPtr& model)
{
    if (!model)
        return nullptr;
    // The lookup goes by class and id, so the instance removed and returned is the registered one,
    // which may differ from the argument.
    return removeModelById(model->classInfo(), model->id());
}

void Store::purgeStore()
{
    _models.clear();
}

// Must run while the model still answers to its old id, since that is how the entry is found; the
// model's own id is not changed here. An entry already held under newID is replaced.
void Store::changeID(const std::string& newID, const BrimModelPtr& model)
{
    if (!model)
        return;
    auto it = _models.find(&model->classInfo());
    if (it == _models.end())
        return;
    auto m = it->second.find(model->id());
    if (m == it->second.end())
        return;
    // The entry may hold another instance with the same id: the model that changes is the one
    // that answers to the new id from now on.
    it->second.erase(m);
    it->second[newID] = model;
}

// First half of a mark and sweep. With models 1, 2 and 3 flagged and updateModel then called for 1
// and 3, takeOut calls remove() on 2 alone.
void Store::flagGarbage(const rt::ClassInfo& type, const Filter& propName, const rt::Value& propVal)
{
    for (const auto& model : getModelsOfType(type, propName, propVal))
        model->setIsGarbage(true);
}

void Store::takeOut(const rt::ClassInfo& type, const Filter& propName, const rt::Value& propVal)
{
    for (const auto& model : getModelsOfType(type, propName, propVal)) {
        if (model->isGarbage())
            model->remove();
    }
}

// Models are compared by pointer, so another instance with the same id in `keep` does not protect
// the registered one. An empty list keeps nothing that matches the filter.
void Store::sync(const rt::ClassInfo& type, const ModelList* keep, const Filter& propName, const rt::Value& propVal)
{
    if (!keep)
        return;
    for (const auto& model : getModelsOfType(type)) {
        if (hasFilter(propName) && !BrimModel::looselyEqual(model->getField(*propName), propVal))
            continue;
        if (std::find(keep->begin(), keep->end(), model) == keep->end())
            model->remove();
    }
}

void Store::applyServerFields(const BrimModelPtr& model, const rt::Value& fields)
{
    if (!fields.isObject())
        return;
    // A reply names fields by their server names; the bookkeeping of the model (its id, state,
    // signals, garbage mark and memory-only fields) is never the server's to set.
    const auto refused = model->doNotParse();
    for (const auto& [key, value] : fields.asObject()->entries()) {
        // Model fields carry a leading underscore: the member "score" sets "_score", and "id"
        // becomes "_id" and is refused.
        const std::string name = "_" + key.str();
        if (name == "_id" || refused.count(name)) {
            BrimLogger::warn("refused server field", name);
            continue;
        }
        model->changeProperty(name, value);
    }
}

void Store::setRequestSender(std::shared_ptr<IModelRequestSender> sender)
{
    _requestSender = std::move(sender);
    if (_requestSender && _senderSet) {
        // The future is detached before it completes, and the sender is already in place, so a
        // call made by a waiting callback goes straight to the sender. A null sender leaves the
        // waiting calls pending.
        auto waiting = std::move(_senderSet);
        _senderSet.reset();
        waiting->complete(_requestSender);
    }
}

brimble::FuturePtr<rt::Value> Store::_call(std::string_view path, const rt::Value& params)
{
    if (_requestSender)
        return _requestSender->call(path, params, "POST", 0);
    if (!_senderSet)
        _senderSet = brimble::TriggerFuture<std::shared_ptr<IModelRequestSender>>::create();
    // The path is copied because the view may be gone by the time the sender arrives.
    return _senderSet->chain([path = std::string(path), params](const std::shared_ptr<IModelRequestSender>& sender) {
        return sender->call(path, params, "POST", 0);
    });
}

brimble::FuturePtr<Store::ModelList> Store::getCustomModels(
    const rt::ClassInfo& type, const rt::Value& ids, const Filter& fieldName, bool dispatchSignals)
{
    // With field "scores" and ids 7 and 9 the request is {"batch": {"scores": [7, 9]}}, and
    // records are read from update.scores in the reply. Without a field name the key is the text
    // "null".
    const Filter field = (fieldName && !fieldName->empty()) ? fieldName : getCustomModelFieldName(type);
    const std::string fieldKey = field.value_or("null");
    rt::Value batch = rt::Value::newObject();
    batch.set(fieldKey, ids);
    rt::Value params = rt::Value::object({{"batch", batch}});
    const rt::ClassInfo* cls = &type;
    return _call("/models/get", params)->map([cls, ids, fieldKey, dispatchSignals](const rt::Value& res) {
        // Fetched when the reply arrives, so the callback does not hold on to the store that sent
        // the request.
        Store& store = Store::instance();
        const rt::Value values = member(member(res, "update"), fieldKey);
        ModelList result;
        if (ids.isArray()) {
            for (const auto& idValue : ids.asArray()->items) {
                const std::string id = idValue.toString();
                BrimModelPtr model = store.getModel(*cls, id);
                // An id the reply has no record for still yields a model, and a repeated id yields
                // the same model again, so the result lines up with the ids.
                if (!model) {
                    auto made = std::dynamic_pointer_cast<BrimModel>(cls->create({rt::Value(id)}));
                    if (!made)
                        throw rt::TypeError(cls->qualifiedName + " is not a model class");
                    model = made;
                    // Registers the new model before its fields are applied, so "added" is queued
                    // ahead of any "updated" from the second updateModel call, which is also the
                    // one that can write it.
                    store.updateModel(model, false, true);
                }
                const rt::Value record = member(values, id);
                if (!record.isNull())
                    applyServerFields(model, record);
                store.updateModel(model, false, true);
                result.push_back(model);
            }
        }
        if (dispatchSignals)
            BrimSignalQueue::instance().releaseSignalDispatchQueue();
        return result;
    });
}

// The model must not be null. For id 7 and field "scores" the request is {"update": {"scores":
// {"7": {"data": ...}}}}, and the reply is read along the same path. The callback holds the model
// until the reply comes.
brimble::FuturePtr<BrimModelPtr> Store::setCustomModel(const BrimModelPtr& model, const rt::Value& data,
    const Filter& fieldName, std::function<void(const rt::Value&)> delegate)
{
    const Filter field = (fieldName && !fieldName->empty()) ? fieldName : getCustomModelFieldName(model->classInfo());
    const std::string fieldKey = field.value_or("null");
    rt::Value byId = rt::Value::newObject();
    byId.set(model->id(), rt::Value::object({{"data", data}}));
    rt::Value update = rt::Value::newObject();
    update.set(fieldKey, byId);
    rt::Value params = rt::Value::object({{"update", update}});
    return _call("/models/set", params)
        ->mapResult([model, fieldKey, delegate](const brimble::Either<brimble::Failure, rt::Value>& r) {
            using Result = brimble::Either<brimble::Failure, BrimModelPtr>;
            if (r.isLeft())
                return Result::Left(r.left());
            if (delegate) {
                delegate(r.right());
                return Result::Right(model);
            }
            const rt::Value fields = member(member(member(r.right(), "update"), fieldKey), model->id());
            if (!fields.isObject()) {
                // The reply does not say what the server now holds for the model.
                BrimLogger::error("setCustomModel reply without the model's fields", fieldKey, model->id());
                return Result::Left(rt::Value(BrimSdkErrors::SERVER_ERROR));
            }
            applyServerFields(model, fields);
            Store::instance().updateModel(model, true, true);
            return Result::Right(model);
        });
}

void Store::processMultipleModelsWithData(const rt::Value& data, std::string_view groupName,
    const std::function<BrimModelPtr(const rt::Value&)>& processor, ModelList* container)
{
    if (!data.hasOwn(groupName))
        return;
    const rt::Value group = data.get(groupName);
    // Both shapes are first copied into one list of key and record, so a single loop serves them.
    // In a list the position is the key: a first record without an id gets "0". Any other kind of
    // value gives no records.
    std::vector<std::pair<std::string, rt::Value>> records;
    if (group.isObject()) {
        for (const auto& [key, record] : group.asObject()->entries())
            records.emplace_back(key, record);
    } else if (group.isArray()) {
        const auto& items = group.asArray()->items;
        for (std::size_t i = 0; i < items.size(); ++i)
            records.emplace_back(std::to_string(i), items[i]);
    }
    for (auto& [key, record] : records) {
        // A record that is not an object cannot take an id and reaches the processor as it is.
        if (record.isObject() && !record.hasOwn("id"))
            record.set("id", rt::Value(key));
        BrimModelPtr model = processor(record);
        if (model && container)
            container->push_back(model);
    }
}

// A present but empty group gives an empty list, which callers can tell from an absent one. The
// key goes to the processor separately and is not written into the record; null results are
// dropped.
std::optional<Store::ModelList> Store::processModelsDictionaryWithData(const rt::Value& data,
    std::string_view fieldName, const std::function<BrimModelPtr(const std::string&, const rt::Value&)>& processor)
{
    if (!data.hasOwn(fieldName))
        return std::nullopt;
    const rt::Value group = data.get(fieldName);
    ModelList out;
    for (const auto& key : rt::enumerableKeys(group)) {
        if (BrimModelPtr model = processor(key, group.get(key)))
            out.push_back(model);
    }
    return out;
}

} // namespace brim
