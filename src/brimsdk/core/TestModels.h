#pragma once

#include "async/TriggerFuture.h"
#include "brimsdk/core/BrimModel.h"
#include "brimsdk/core/IModelDatabase.h"
#include "brimsdk/core/IModelRequestSender.h"

#include <memory>
#include <string>
#include <vector>

namespace brim::testing {

// A model with a field of each stored kind, for the model, store and database tests.
class TestUser : public BrimModel {
    RT_CLASS(TestUser)
public:
    explicit TestUser(std::string identity = "");

    std::string _name;
    double _score {0};
    bool _flag {false};
    std::shared_ptr<rt::Array> _tags;
    std::shared_ptr<rt::Array> _apps;
    std::shared_ptr<TestUser> _friend;
    std::string _memoryOnly;

    std::set<std::string> doNotParse() const override
    {
        auto set = BrimModel::doNotParse();
        set.insert("_memoryOnly");
        return set;
    }
};

// A subclass, to show that the store keys models by their exact class.
class TestVipUser : public TestUser {
    RT_CLASS(TestVipUser)
public:
    explicit TestVipUser(std::string identity = "")
        : TestUser(std::move(identity))
    {
    }
};

// A model class whose table is shared and whose later version gains fields.
class TestApp : public BrimModel {
    RT_CLASS(TestApp)
public:
    explicit TestApp(std::string identity = "")
        : BrimModel(std::move(identity))
    {
    }
    std::string _displayName;
};

class TestAppV2 : public BrimModel {
    RT_CLASS(TestAppV2)
public:
    explicit TestAppV2(std::string identity = "")
        : BrimModel(std::move(identity))
    {
    }
    std::optional<std::string> tableOverride() const override { return std::string("table_TestApp"); }
    std::string _displayName;
    std::string _iconURL;
    double _rank {0};
};

// A plain record (no model) holding a model, a nested record and a text.
class TestRecord : public rt::ScriptObject {
    RT_CLASS(TestRecord)
public:
    std::string label;
    std::shared_ptr<TestApp> app;
    std::shared_ptr<TestRecord> inner;
};

// A model holding a list of plain records.
class TestHolder : public BrimModel {
    RT_CLASS(TestHolder)
public:
    explicit TestHolder(std::string identity = "")
        : BrimModel(std::move(identity))
    {
    }
    std::shared_ptr<rt::Array> _records {rt::Array::create()};
};

class FakeDatabase : public IModelDatabase {
public:
    void insertModel(const BrimModelPtr& model) override
    {
        inserted.push_back(model->id());
        insertedStates.push_back(model->state());
    }
    void removeModelRows(const BrimModelPtr& model) override { removed.push_back(model->id()); }
    std::vector<std::string> inserted;
    std::vector<std::string> insertedStates;
    std::vector<std::string> removed;
};

class FakeSender : public IModelRequestSender {
public:
    brimble::FuturePtr<rt::Value> call(
        std::string_view path, const rt::Value& params, std::string_view method, int) override
    {
        paths.push_back(std::string(path));
        this->params.push_back(params);
        methods.push_back(std::string(method));
        pending = brimble::TriggerFuture<rt::Value>::create();
        return pending;
    }
    std::vector<std::string> paths;
    std::vector<rt::Value> params;
    std::vector<std::string> methods;
    std::shared_ptr<brimble::TriggerFuture<rt::Value>> pending;
};

} // namespace brim::testing
