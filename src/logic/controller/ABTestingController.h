#pragma once

// The player's running A/B test, kept on the device across runs, and the tests deployed to every
// player, known from the session's payload on.

#include "core/controller/AbstractController.h"
#include "logic/controller/SingleInstance.h"
#include "runtime/values/Value.h"

#include <map>
#include <memory>
#include <string>

namespace brim {
class IStorageManager;
}

namespace brimble {

class ABTest;

class ABTestingController : public AbstractController, public SingleInstance<ABTestingController> {
public:
    static constexpr const char* CURRENT_TEST_STORAGE_KEY = "ABTestingController.currentTest";

    explicit ABTestingController(std::shared_ptr<brim::IStorageManager> storageManager);
    ~ABTestingController() override;

    // The running test, read from the device the first time it is asked for; null without one.
    // Inline: the analytics ask at every event, and after the first read the answer is held.
    // Held until the next test replaces it: a caller that keeps it past that takes a copy.
    const std::shared_ptr<ABTest>& currentTest()
    {
        if (!_currentTest && !_nothingStored && _storageManager)
            readStoredTest();
        return _currentTest;
    }
    // Whether there is no running test, as known without reading the device: currentTest() would
    // answer null at once.
    bool knownToHoldNoTest() const { return !_currentTest && (_nothingStored || !_storageManager); }
    bool isTestEnabled(const std::string& name);
    // The payload's "abTest": stops the held test and starts the new one when the name changes.
    void loadCurrentTestFromObject(const rt::Value& obj);
    // The payload's "abTestsDeployed": replaces the deployed tests; null keeps them.
    void loadDeployedTestsFromObjects(const rt::Value& objs);

    const std::shared_ptr<brim::IStorageManager>& storageManager() const { return _storageManager; }
    // How often the device's storage was read for the current test.
    int storageReads() const { return _storageReads; }

private:
    void readStoredTest();

    std::shared_ptr<brim::IStorageManager> _storageManager;
    std::shared_ptr<ABTest> _currentTest;
    // The storage was read and held no test: it is not read again until a test is stored.
    bool _nothingStored {false};
    std::map<std::string, std::shared_ptr<ABTest>> _deployedTests;
    int _storageReads {0};
};

} // namespace brimble
