/*
 * Turns rows of the local database back into live models held in the Store. A load reads the rows
 * of the tables that are not excluded into one object keyed by table name, then rebuilds the rows
 * against it, so that references between tables can be resolved from memory before the database is
 * asked. Rebuilding is recursive: a model's fields may name other models, which go through the
 * same method and are attached when they complete. The Store is the shared state that ends the
 * recursion, because a model found there is returned without decoding its row again. A failed load
 * ends by purging both the Store and the database.
 */
#include "brimsdk/datastore/ModelDatabaseService.h"

#include "async/TriggerFuture.h"
#include "brimsdk/core/BrimModel.h"
#include "brimsdk/core/Store.h"
#include "brimsdk/datastore/LocalDatabase.h"
#include "brimsdk/utils/BrimLogger.h"
#include "runtime/json/JSON.h"
#include "runtime/reflect/Reflection.h"

#include <algorithm>
#include <exception>
#include <functional>

namespace brim {

using brimble::Either;
using brimble::Failure;
using brimble::Future;
using brimble::FuturePtr;
using brimble::TriggerFuture;

namespace {

// Failure value for a row whose class, or the type of one of whose fields, cannot be resolved; a
// null row or a reference that is not found fails with null instead.
constexpr std::string_view INVALID_TYPE = "INVALID_TYPE";

// An element of a "basic" list, converted as the list's element type would.
rt::Value convertElement(const rt::Array& list, const rt::Value& v)
{
    // The kind comes from the list already in the model, not from the stored text, so the field
    // must hold its typed list before decoding. A null in a String list stays null rather than
    // going through toString.
    switch (list.vectorKind) {
    case rt::Array::VectorKind::Int:
        return rt::Value(v.toInt32());
    case rt::Array::VectorKind::Uint:
        return rt::Value(v.toUint32());
    case rt::Array::VectorKind::Double:
        return rt::Value(v.toNumber());
    case rt::Array::VectorKind::Object:
        if (list.vectorType == "String")
            return v.isNullish() ? rt::Value::null() : rt::Value(v.toString());
        return v;
    case rt::Array::VectorKind::None:
        return v;
    }
    return v;
}

// Working state of one modelFromSqlResponse call. It lives on that call's stack, so callbacks that
// run later capture the model or record they need, never the Rebuild itself.
struct Rebuild {
    BrimModelPtr model;
    std::string table;
    // Starts out completed, so a model without references is ready at once; fetchReference
    // replaces it with a longer chain for each reference it meets.
    FuturePtr<rt::Value> chain {Future<rt::Value>::completed(rt::Value::null())};
};

// The field's present value decides the case: a list field gains one element per reference, while
// any other field is overwritten. A list field therefore has to hold its array before the first
// child arrives.
void attachChild(const BrimModelPtr& model, const std::string& field, const rt::Value& child)
{
    rt::Value current = model->getField(field);
    if (current.isArray())
        current.asArray()->push(child);
    else
        model->setField(field, child);
}

// The model named by a reference, handed to `attach` once rebuilt, chained onto the model's
// completion chain.
void fetchReference(Rebuild& r, const std::string& reference, const rt::Value& fullModelData,
    std::function<rt::Value(const rt::Value&)> attach)
{
    // Splits at the first bar, so "Item|42" gives table "Item" and id "42", and any later bar
    // stays in the id. Without a bar the whole text is the table and the id is empty.
    const auto bar = reference.find('|');
    const std::string table = reference.substr(0, bar);
    const std::string id = bar == std::string::npos ? std::string() : reference.substr(bar + 1);
    FuturePtr<rt::Value> child;
    const rt::Value rows = fullModelData.isObject() ? fullModelData.get(table) : rt::Value();
    if (rows.isArray()) {
        for (const auto& row : rows.asArray()->items) {
            // The id cut from the reference is text, hence the loose comparison with the row's
            // value. If several rows share the id, the last match supplies the child.
            if (row.get("id").looseEquals(rt::Value(id)))
                child = ModelDatabaseService::modelFromSqlResponse(row, fullModelData)->map(attach);
        }
    }
    // Reached when the loaded rows lack the model, for instance because its table was excluded
    // from the load or no row data was passed in. The lookup is asynchronous, so what it needs is
    // captured by value.
    if (!child) {
        child = LocalDatabase::getEntriesWithValue(table, "id", rt::Value(id))
                    ->chain([fullModelData, attach, table, id](const rt::Value& found) -> FuturePtr<rt::Value> {
                        if (found.isArray() && found.asArray()->length() > 0)
                            return ModelDatabaseService::modelFromSqlResponse(found.at(0), fullModelData)->map(attach);
                        BrimLogger::warn("model " + table + "(" + id + ") is not found!");
                        // Fails without calling attach, so the field or list that held the
                        // reference is left as it was.
                        return Future<rt::Value>::failed(rt::Value::null());
                    });
    }
    // Puts this child at the end of the chain, so that the model's completion also waits for it.
    r.chain = r.chain->chainResult([child] { return child; });
}

// The child named by a model reference, attached to `field` once rebuilt.
void fetchChild(Rebuild& r, const std::string& field, const std::string& reference, const rt::Value& fullModelData)
{
    BrimModelPtr model = r.model;
    fetchReference(r, reference, fullModelData, [model, field](const rt::Value& child) {
        attachChild(model, field, child);
        return child;
    });
}

// A plain record read back: its class made anew with its fields; a model it held is found
// by its reference and set once rebuilt. Anything unreadable is null.
rt::Value decodeRecordValue(Rebuild& r, const rt::Value& encoded, const rt::Value& fullModelData)
{
    // Arrays are decoded element by element with their positions kept: an unreadable element
    // becomes null here instead of being dropped.
    if (encoded.isArray()) {
        rt::Value list = rt::Value::newArray();
        for (const auto& item : encoded.asArray()->items)
            list.asArray()->push(decodeRecordValue(r, item, fullModelData));
        return list;
    }
    // Scalars and objects without a type name need no class and pass through unchanged.
    if (!encoded.isObject() || !encoded.hasOwn("fullTypeName"))
        return encoded;
    const rt::ClassInfo* cls = rt::ClassInfo::forName(encoded.get("fullTypeName").toString());
    // Model classes are refused because a model inside a record is stored as a reference and must
    // come through the Store; creating one here would make a second instance outside it.
    if (!cls || !cls->canCreate() || cls->isSubclassOf(BrimModel::staticClassInfo()))
        return rt::Value::null();
    std::shared_ptr<rt::ScriptObject> record = cls->create();
    rt::Value fields = encoded.get("fields");
    if (!record || !fields.isObject())
        return rt::Value::null();
    for (const auto& [name, value] : fields.asObject()->entries()) {
        // Stored fields that the class no longer has, or that cannot be written, are skipped and
        // the remaining ones still load.
        const rt::FieldInfo* field = cls->field(name);
        if (!field || !field->writable())
            continue;
        if (value.isObject() && value.hasOwn("ref")) {
            // The reference may resolve after this function has returned the record. The weak
            // pointer keeps the pending callback from extending the record's life; if the record
            // is gone by then, the assignment is skipped but the child is still passed on.
            std::weak_ptr<rt::ScriptObject> weak = record;
            const std::string fieldName = name.str();
            fetchReference(
                r, value.get("ref").toString(), fullModelData, [weak, cls, fieldName](const rt::Value& child) {
                    if (auto held = weak.lock()) {
                        try {
                            cls->set(*held, fieldName, child);
                        } catch (const std::exception&) {
                        }
                    }
                    return child;
                });
            continue;
        }
        // Guards one field at a time, so a value the field rejects costs that field and not the
        // whole record.
        try {
            cls->set(*record, name, decodeRecordValue(r, value, fullModelData));
        } catch (const std::exception&) {
            BrimLogger::warn("record field '" + name.str() + "' of " + cls->qualifiedName + " is unreadable");
        }
    }
    return rt::Value(record);
}

// Stored text is a tag, a caret and a JSON array: "basic^[1,2]" appends 1 and 2 to the field's
// list, converted to its element type, and "model^" is followed by an array of references. The tag
// "empty" leaves the list as the constructor made it.
void decodeList(Rebuild& r, const std::string& field, const rt::Value& value, const rt::Value& fullModelData)
{
    // One handler covers the whole list: the first bad element stops decoding, is logged, and
    // leaves the elements already appended in place.
    try {
        const std::string text = value.toString();
        const auto caret = text.find('^');
        const std::string tag = text.substr(0, caret);
        if (tag == "empty")
            return;
        const rt::Value items = rt::JSON::parse(caret == std::string::npos ? std::string() : text.substr(caret + 1));
        if (!items.isArray())
            throw rt::TypeError("not a list");
        for (const auto& item : items.asArray()->items) {
            if (tag == "basic") {
                rt::Value list = r.model->getField(field);
                if (!list.isArray())
                    throw rt::TypeError("not a list");
                list.asArray()->push(convertElement(*list.asArray(), item));
            } else if (tag == "model") {
                fetchChild(r, field, item.toString(), fullModelData);
            } else if (tag == "record") {
                rt::Value list = r.model->getField(field);
                if (!list.isArray())
                    throw rt::TypeError("not a list");
                // The record joins the list now, while models it refers to may be set on it later.
                // A null result is left out of the list.
                rt::Value record = decodeRecordValue(r, item, fullModelData);
                if (!record.isNullish())
                    list.asArray()->push(record);
            }
        }
    } catch (const std::exception&) {
        BrimLogger::error("vector '" + field + "' of '" + r.table + "' (" + r.model->id() + ") is corrupted!");
    }
}

} // namespace

// Rebuilds one row, completing with the model once its chain of references has settled. The second
// argument maps table names to arrays of rows; if it is not an object, references are looked up in
// the database.
FuturePtr<rt::Value> ModelDatabaseService::modelFromSqlResponse(const rt::Value& data, const rt::Value& fullModelData)
{
    if (data.isNullish()) {
        BrimLogger::error("null model data in modelFromSqlResponse");
        return Future<rt::Value>::failed(rt::Value::null());
    }
    const std::string typeName = data.get("fullTypeName").toString();
    const rt::ClassInfo* cls = rt::ClassInfo::forName(typeName);
    if (!cls || !cls->isSubclassOf(BrimModel::staticClassInfo()) || !cls->canCreate()) {
        BrimLogger::error("could not find model type " + typeName);
        return Future<rt::Value>::failed(rt::Value(INVALID_TYPE));
    }
    const std::string id = data.get("id").toString();
    Store& store = Store::instance();
    Rebuild r;
    // A model already in the Store is used as it stands and its fields are not read from the row.
    // This also closes cycles: if A refers to B and B back to A, rebuilding B finds A here and
    // completes.
    r.model = store.getModel(*cls, id);
    if (!r.model) {
        r.model = std::dynamic_pointer_cast<BrimModel>(cls->create({rt::Value(id)}));
        if (!r.model) {
            BrimLogger::error("could not find model type " + typeName);
            return Future<rt::Value>::failed(rt::Value(INVALID_TYPE));
        }
        // Registered before its fields, so that rows referring back to it find it.
        store.updateModel(r.model, false, false);
        r.table = LocalDatabase::tableNameForObj(*r.model);
        const rt::ClassInfo& modelClass = r.model->classInfo();
        for (const rt::FieldInfo* f : modelClass.fields()) {
            if (f->kind != rt::FieldInfo::Kind::Variable || !f->described())
                continue;
            const std::string& name = f->name;
            // An absent or null column keeps the value the constructor gave the field.
            if (!data.hasOwn(name))
                continue;
            const rt::Value value = data.get(name);
            if (value.isNullish())
                continue;
            const std::string& fieldType = f->type();
            const rt::ClassInfo* type = rt::ClassInfo::forName(fieldType);
            if (!type) {
                BrimLogger::error("could not find property type " + fieldType);
                return Future<rt::Value>::failed(rt::Value(INVALID_TYPE));
            }
            try {
                // The constructor's default shows how to decode: an array means tagged list text,
                // a boolean means a stored flag. The model test comes first because such a field's
                // text is a reference, not a value.
                const rt::Value current = r.model->getField(name);
                if (type->isSubclassOf(BrimModel::staticClassInfo())) {
                    fetchChild(r, name, value.toString(), fullModelData);
                } else if (current.isArray()) {
                    decodeList(r, name, value, fullModelData);
                } else if (fieldType == "Object" && value.isString() && !value.asString().empty()) {
                    rt::Value parsed;
                    try {
                        parsed = rt::JSON::parse(value.asString());
                    } catch (const std::exception&) {
                        // Text that is not JSON is kept as the plain string.
                        parsed = value;
                    }
                    r.model->setField(name, parsed);
                } else if (current.isBoolean() && !value.isBoolean()) {
                    // Turns a stored flag into a real boolean: "1" gives true and "0" gives false.
                    r.model->setField(name, rt::Value(value.looseEquals(rt::Value("1"))));
                } else {
                    r.model->setField(name, value);
                }
            } catch (const std::exception&) {
                BrimLogger::error(
                    "property '" + name + "' of '" + r.table + "' (" + r.model->id() + ") cannot be assigned!");
            }
        }
    }
    // A separate handle for the callback, which can run after the Rebuild is gone.
    BrimModelPtr model = r.model;
    return r.chain->chainResult([model](const Either<Failure, rt::Value>& res) -> FuturePtr<rt::Value> {
        if (res.isLeft()) {
            // A failed chain takes out the model that was registered before its fields were read.
            model->remove();
            return Future<rt::Value>::failed(res.left());
        }
        Store::instance().updateModel(model, false, false);
        return Future<rt::Value>::completed(rt::Value(model));
    });
}

// Rebuilds the tables not named in the exclusions. One row that fails makes the whole load count
// as failed.
FuturePtr<rt::Value> ModelDatabaseService::loadModelsFromDatabase(const std::vector<std::string>& exclusions)
{
    auto result = TriggerFuture<rt::Value>::create();
    LocalDatabase::tableNames()->onResult([result, exclusions](const Either<Failure, rt::Value>& names) {
        if (names.isLeft()) {
            result->fail(names.left());
            return;
        }
        FuturePtr<rt::Value> joined = Future<rt::Value>::completed(rt::Value::null());
        rt::Value record = rt::Value::newObject();
        if (names.right().isArray()) {
            for (const auto& nameValue : names.right().asArray()->items) {
                const std::string name = nameValue.toString();
                if (std::find(exclusions.begin(), exclusions.end(), name) != exclusions.end())
                    continue;
                auto rows = LocalDatabase::getEntriesOfTable(name);
                // Collects the rows under their table name. It is registered ahead of the join
                // because the joined handler reads the collected object.
                rows->onSuccess(
                    [record, name](const rt::Value& r) { record.set(name, r.isNullish() ? rt::Value::null() : r); });
                joined = joined->join(rows);
            }
        }
        joined->onError([result](const Failure& e) { result->fail(e); });
        joined->onSuccess([result, record] {
            struct Count {
                unsigned rows {0};
                unsigned settled {0};
                bool failed {false};
            };
            // Shared by the row callbacks, which may outlive this handler.
            auto count = std::make_shared<Count>();
            auto rebuild = TriggerFuture<rt::Value>::create();
            // Bound before the early return below, so that a load with no rows settles the result
            // too.
            result->bind(rebuild);
            std::vector<rt::Value> all;
            for (const auto& [table, rows] : record.asObject()->entries()) {
                if (rows.isArray()) {
                    for (const auto& row : rows.asArray()->items)
                        all.push_back(row);
                }
            }
            // The total is fixed before any rebuild starts, since a rebuild may settle at once.
            // Counting along the way, the first of three rows could reach 1 == 1 and complete the
            // load too early.
            count->rows = static_cast<unsigned>(all.size());
            if (all.empty()) {
                // Nothing stored: a load with nothing to rebuild has succeeded.
                rebuild->complete(rt::Value::null());
                return;
            }
            for (const auto& row : all) {
                ModelDatabaseService::modelFromSqlResponse(row, record)
                    ->onResult([count, rebuild](const Either<Failure, rt::Value>& r) {
                        if (r.isLeft())
                            count->failed = true;
                        // Failure is reported with the last row, not the first failing one, so the
                        // purge that follows does not start while rows are still being rebuilt.
                        if (++count->settled == count->rows) {
                            if (count->failed)
                                rebuild->fail(rt::Value::null());
                            else
                                rebuild->complete(rt::Value::null());
                        }
                    });
            }
        });
    });
    // After a failure the caller receives the outcome of the database purge, not the original
    // failure, so a completed future can also mean that stored data was discarded.
    return result->chainResult([](const Either<Failure, rt::Value>& r) -> FuturePtr<rt::Value> {
        if (r.isLeft()) {
            Store::instance().purgeStore();
            return LocalDatabase::purgeDatabase();
        }
        return Future<rt::Value>::completed(r.right());
    });
}

} // namespace brim
