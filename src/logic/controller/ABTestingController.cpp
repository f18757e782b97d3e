/*
 * Keeps one running test in memory and mirrors it to the device's storage, with a separate map of
 * deployed tests that lives in memory only. Reads of the running test go through currentTest(),
 * which falls back to storage until a test, or the lack of one, is known. Loading a payload logs
 * the stop and start events around the change.
 */
#include "logic/controller/ABTestingController.h"

#include "brimsdk/anes/IStorageManager.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "logic/vo/ABTest.h"

namespace brimble {

ABTestingController::ABTestingController(std::shared_ptr<brim::IStorageManager> storageManager)
    : _storageManager(std::move(storageManager))
{
}

ABTestingController::~ABTestingController() = default;

void ABTestingController::readStoredTest()
{
    // The analytics ask at every event: storage that held nothing is not read again until this
    // controller stores a test itself, which is the only way it can change.
    ++_storageReads;
    // There is no null check on the manager here: currentTest() makes it before calling.
    _currentTest = ABTest::createFromObject(_storageManager->loadObject(CURRENT_TEST_STORAGE_KEY));
    _nothingStored = !_currentTest;
}

bool ABTestingController::isTestEnabled(const std::string& name)
{
    std::shared_ptr<ABTest> current = currentTest();
    if (current && current->name() == name)
        return true;
    return _deployedTests.count(name) > 0;
}

void ABTestingController::loadCurrentTestFromObject(const rt::Value& obj)
{
    std::shared_ptr<ABTest> test = ABTest::createFromObject(obj);
    // Asking through currentTest() brings in a test stored by an earlier run, so the same name in
    // the first payload logs no second start, and a different name still logs the stop.
    std::shared_ptr<ABTest> current = currentTest();
    if (current && test && current->name() == test->name())
        return;
    IGame* game = IGame::instance();
    if (current && game)
        game->logEvent("ABTest Stop " + current->name(), rt::Value::null());
    _currentTest = test;
    if (_storageManager)
        _storageManager->storeObject(CURRENT_TEST_STORAGE_KEY, obj.isUndefined() ? rt::Value::null() : obj);
    _nothingStored = !_currentTest;
    if (_currentTest && game)
        game->logEvent("ABTest Start " + _currentTest->name(), rt::Value::null());
}

void ABTestingController::loadDeployedTestsFromObjects(const rt::Value& objs)
{
    if (objs.isNullish())
        return;
    // Clearing comes before the array check, so a value that is neither null nor an array empties
    // the map.
    _deployedTests.clear();
    if (!objs.isArray())
        return;
    for (std::size_t i = 0; i < objs.asArray()->length(); ++i) {
        std::shared_ptr<ABTest> test = ABTest::createFromObject(objs.at(i));
        if (!test)
            continue;
        // With a repeated name the later entry wins.
        _deployedTests[test->name()] = test;
        Logger::info("ABTestingController",
            "Test " + test->name() + " has been deployed to all users. Related front-end code should be cleaned.");
    }
}

} // namespace brimble
