#pragma once

// Stand-in of the A/B test controller, kept to the operations the start-up calls: no test is
// deployed until the session loads the assignments, which here only setTestEnabled makes.

#include "app/controller/AbstractController.h"
#include "logic/controller/SingleInstance.h"
#include "runtime/values/Value.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace brim {
class IStorageManager;
}

namespace brimble {

class ABTestingController : public AbstractController, public SingleInstance<ABTestingController> {
public:
    explicit ABTestingController(std::shared_ptr<brim::IStorageManager> storageManager)
        : _storageManager(std::move(storageManager))
    {
    }

    // Whether an A/B test of that name is deployed and current.
    bool isTestEnabled(const std::string& name) const { return _enabled.count(name) > 0; }
    void setTestEnabled(const std::string& name, bool enabled)
    {
        if (enabled)
            _enabled.insert(name);
        else
            _enabled.erase(name);
    }

    const std::shared_ptr<brim::IStorageManager>& storageManager() const { return _storageManager; }

    // The player record hands over its "abTest" and "abTestsDeployed" members; kept as given.
    void loadCurrentTestFromObject(const rt::Value& obj) { currentTestObjects.push_back(obj); }
    void loadDeployedTestsFromObjects(const rt::Value& objs) { deployedTestObjects.push_back(objs); }
    std::vector<rt::Value> currentTestObjects;
    std::vector<rt::Value> deployedTestObjects;

private:
    std::shared_ptr<brim::IStorageManager> _storageManager;
    std::set<std::string> _enabled;
};

} // namespace brimble
