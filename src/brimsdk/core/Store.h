#pragma once

#include "async/Future.h"
#include "async/TriggerFuture.h"
#include "brimsdk/core/BrimModel.h"
#include "brimsdk/core/IModelDatabase.h"
#include "brimsdk/core/IModelRequestSender.h"
#include "runtime/reflect/Reflection.h"
#include "runtime/values/Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace brim {

// The registry of every platform model: at most one model per exact class and id. Additions and
// updates are announced through the signal queue (when somebody releases it), removals at once.
// Changed models that the store held already are handed to the model database.
class Store final {
public:
    using ModelList = std::vector<BrimModelPtr>;
    using Filter = std::optional<std::string>;

    static Store& instance();
    // Throws "Store should only be accessed by the sdk." when the singleton exists already.
    Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // The per-class signals; listeners stay attached across purgeStore.
    ModelSignalPtr added(const rt::ClassInfo& type) { return _signal(_signalsOf(type).added); }
    ModelSignalPtr updated(const rt::ClassInfo& type) { return _signal(_signalsOf(type).updated); }
    ModelSignalPtr removed(const rt::ClassInfo& type) { return _signal(_signalsOf(type).removed); }
    ModelSignalPtr changed(const rt::ClassInfo& type) { return _signal(_signalsOf(type).changed); }

    // Registered under exactly this class: a subclass's model is not found under its base.
    BrimModelPtr getModel(const rt::ClassInfo& type, std::string_view id) const;
    template<typename T> std::shared_ptr<T> getModel(std::string_view id) const
    {
        return std::dynamic_pointer_cast<T>(getModel(T::staticClassInfo(), id));
    }
    // With a property name, only models whose field loosely equals propVal.
    ModelList getModelsOfType(
        const rt::ClassInfo& type, const Filter& propName = std::nullopt, const rt::Value& propVal = nullptr) const;

    // The models of a class in no set order, for callers that keep few of them and order those
    // themselves; `visit` must not add or remove models.
    template<typename F> void visitModelsOfType(const rt::ClassInfo& type, F&& visit) const
    {
        auto it = _models.find(&type);
        if (it == _models.end())
            return;
        for (const auto& entry : it->second) {
            if (entry.second)
                visit(entry.second);
        }
    }

    BrimModelPtr updateModel(const BrimModelPtr& model, bool dispatchNow = false, bool write = true);
    BrimModelPtr removeModelById(const rt::ClassInfo& type, std::string_view id);
    BrimModelPtr removeModel(const BrimModelPtr& model);
    // Forgets every model without a signal; the database is not touched.
    void purgeStore();
    // Moves the model's entry to the new id; nothing is announced.
    void changeID(const std::string& newID, const BrimModelPtr& model);

    // Dispatched before a sweep of the models still flagged as garbage.
    const std::shared_ptr<brimble::Signal<>> willTakeOut {std::make_shared<brimble::Signal<>>()};

    void flagGarbage(
        const rt::ClassInfo& type, const Filter& propName = std::nullopt, const rt::Value& propVal = nullptr);
    void takeOut(const rt::ClassInfo& type, const Filter& propName = std::nullopt, const rt::Value& propVal = nullptr);
    // Null `keep` does nothing; every model of the class (matching the filter) not in `keep` is removed.
    void sync(const rt::ClassInfo& type, const ModelList* keep, const Filter& propName = std::nullopt,
        const rt::Value& propVal = nullptr);

    // Reads models of `type` by id from the platform's custom-model store ("/models/get"). The ids
    // are a list; the value is one model per id, in their order.
    brimble::FuturePtr<ModelList> getCustomModels(
        const rt::ClassInfo& type, const rt::Value& ids, const Filter& fieldName, bool dispatchSignals = true);
    // Writes `data` for the model ("/models/set"). With a delegate, the delegate gets the reply and
    // the model is not touched.
    brimble::FuturePtr<BrimModelPtr> setCustomModel(const BrimModelPtr& model, const rt::Value& data,
        const Filter& fieldName, std::function<void(const rt::Value&)> delegate = {});
    Filter getCustomModelFieldName(const rt::ClassInfo&) const { return std::nullopt; }

    // Each record of data[groupName] (an object keyed by id, or a list) gets its key as "id" when
    // it has none, then goes to the processor; models it returns are appended to the container.
    static void processMultipleModelsWithData(const rt::Value& data, std::string_view groupName,
        const std::function<BrimModelPtr(const rt::Value&)>& processor, ModelList* container = nullptr);
    // Null when data has no member fieldName; else the models that processor(key, record) returns.
    static std::optional<ModelList> processModelsDictionaryWithData(const rt::Value& data, std::string_view fieldName,
        const std::function<BrimModelPtr(const std::string&, const rt::Value&)>& processor);

    // The collaborators above the store's own library layer: the request classes, and the model
    // database (the local one unless replaced).
    // Custom-model calls made before the sender is set wait for it (the facade sets it when its
    // state is first built; the requests then wait until the library is configured).
    void setRequestSender(std::shared_ptr<IModelRequestSender> sender);
    void setDatabase(std::shared_ptr<IModelDatabase> database) { _database = std::move(database); }

    static void resetForTesting();

private:
    // Looked up by a view of the id, so that finding a model makes no copy of its id.
    struct IdHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view id) const { return std::hash<std::string_view>()(id); }
    };
    using Registry = std::unordered_map<std::string, BrimModelPtr, IdHash, std::equal_to<>>;

    // Each made on first use.
    struct ClassSignals {
        ModelSignalPtr added;
        ModelSignalPtr updated;
        ModelSignalPtr removed;
        ModelSignalPtr changed;
    };
    ClassSignals& _signalsOf(const rt::ClassInfo& type) { return _signals[&type]; }
    static const ModelSignalPtr& _signal(ModelSignalPtr& slot)
    {
        if (!slot)
            slot = std::make_shared<ModelSignal>();
        return slot;
    }
    IModelDatabase& database();
    // Applies the members of a server record to a model, one field at a time.
    static void applyServerFields(const BrimModelPtr& model, const rt::Value& fields);

    std::unordered_map<const rt::ClassInfo*, Registry> _models;
    std::unordered_map<const rt::ClassInfo*, ClassSignals> _signals;
    brimble::FuturePtr<rt::Value> _call(std::string_view path, const rt::Value& params);

    std::shared_ptr<IModelRequestSender> _requestSender;
    // Completed with the sender once it is set; only while calls wait for it.
    std::shared_ptr<brimble::TriggerFuture<std::shared_ptr<IModelRequestSender>>> _senderSet;
    std::shared_ptr<IModelDatabase> _database;
};

} // namespace brim
