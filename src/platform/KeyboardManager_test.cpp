/*
 * These tests run KeyboardManager over an in-memory storage on a 640 by 960 Android stage, where
 * the fallback rectangle starts at y 624. One feeds it stored objects, one checks the cases where
 * nothing is measured or the key must stay, and one measures a simulated keyboard from the stage
 * through the native half into storage. As the manager caches what it reads, a test that changes
 * the stored object must reset the manager first.
 */
#include "platform/KeyboardManager.h"

#include "brimsdk/anes/IStorageManager.h"
#include "platform/native/MeasureKeyboard.h"
#include "platform/native/halves/KeyboardSize.h"
#include "platform/native/halves/SimulatedDevice.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/extension/NativeExtension.h"
#include "runtime/files/File.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/testing/ResetList.h"
#include "testing/core/FakeGame.h"
#include "ui/UIUtils.h"

#include <gtest/gtest.h>

#include <map>

namespace brimble {
namespace {

// Keeps objects in a map that tests fill and inspect directly; the byte, text and file calls do
// nothing. An unknown key loads as null, which the manager takes as nothing saved.
class MemoryStorage : public brim::IStorageManager {
public:
    std::map<std::string, rt::Value, std::less<>> objects;
    void storeBytes(std::string_view, const std::shared_ptr<rt::ByteArray>&) override { }
    void storeText(std::string_view, const std::optional<std::string>&) override { }
    void storeObject(std::string_view key, const rt::Value& data) override { objects[std::string(key)] = data; }
    std::shared_ptr<rt::ByteArray> loadBytes(std::string_view) override { return nullptr; }
    std::optional<std::string> loadText(std::string_view) override { return std::nullopt; }
    rt::Value loadObject(std::string_view key) override
    {
        auto it = objects.find(key);
        return it == objects.end() ? rt::Value::null() : it->second;
    }
    void remove(std::string_view key) override { objects.erase(std::string(key)); }
    void removeFile(std::string_view) override { }
    bool exists(std::string_view key) override { return objects.count(std::string(key)) != 0; }
    rt::File resolvePath(std::string_view) override { return rt::File(); }
};

// Has x and width 0, like the rectangles the manager itself saves.
rt::Value rect(double y, double height)
{
    return rt::Value::object({{"x", 0}, {"y", y}, {"width", 0}, {"height", height}});
}

class KeyboardManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        storage = std::make_shared<MemoryStorage>();
        game.storage = storage;
        IGame::setInstance(&game);
        UIUtils::stageWidth = 640;
        UIUtils::stageHeight = 960;
        rt::Capabilities::useProfile("Android");
        native::KeyboardSize::registerHalf();
    }
    // The game and the storage die with the fixture while the instance pointer does not, so it has
    // to be cleared or it would dangle. Stage size, profile and registered extensions are shared
    // state too.
    void TearDown() override
    {
        rt::testing::resetAll();
        native::SimulatedDevice::reset();
        IGame::setInstance(nullptr);
        UIUtils::stageWidth = UIUtils::stageHeight = 0;
        rt::NativeExtensionRegistry::clear();
        rt::Capabilities::useProfile("Desktop");
    }

    rt::testing::ManualLoop loop;
    testing::FakeGame game;
    std::shared_ptr<MemoryStorage> storage;
};

TEST_F(KeyboardManagerTest, TheSavedRectangleServesWhenItFitsElseTheBottomOfTheStage)
{
    KeyboardManager& keyboard = KeyboardManager::instance();
    EXPECT_FALSE(keyboard.hasSavedKeyboardSize());
    rt::Rectangle r = keyboard.getKeyboardRect();
    EXPECT_EQ(r.y, 624);
    EXPECT_EQ(r.width, 640);
    EXPECT_EQ(r.height, 336);

    struct Case {
        const char* name;
        rt::Value stored;
        double y;
    };
    // The first case ends at 500 + 400 = 900 and fits. The second ends at 1100, past 960, and the
    // last two give no rectangle for a portrait stage, so all three fall back to 624.
    for (const Case& c : {
             Case {"portrait fits", rt::Value::object({{"portrait", rect(500, 400)}}), 500},
             Case {"below the stage", rt::Value::object({{"portrait", rect(700, 400)}}), 624},
             Case {"not numbers", rt::Value::object({{"portrait", rt::Value::object({{"y", "top"}})}}), 624},
             Case {"landscape only on a portrait stage", rt::Value::object({{"landscape", rect(100, 100)}}), 624},
         }) {
        // Without this reset the manager would answer each later case from the object it cached in
        // an earlier one.
        KeyboardManager::resetForTesting();
        storage->objects[KeyboardManager::KEYBOARD_LOCAL_STORAGE_KEY] = c.stored;
        EXPECT_EQ(KeyboardManager::instance().getKeyboardRect().y, c.y) << c.name;
    }
    auto portraitOnly = rt::Value::object({{"portrait", rect(500, 400)}});
    // A named landscape orientation gets nothing from an object that holds only portrait.
    EXPECT_FALSE(KeyboardManager::instance().getRectFromKeyboardObject(portraitOnly, std::string("rotatedRight")));
    UIUtils::stageWidth = 960;
    UIUtils::stageHeight = 640;
    ASSERT_TRUE(KeyboardManager::instance().getRectFromKeyboardObject(portraitOnly));
    // With the stage turned to 960 by 640 and no orientation named, the portrait rectangle serves.
    // It is returned although it ends at 900, below the stage, because only getKeyboardRect()
    // checks the fit.
    EXPECT_EQ(KeyboardManager::instance().getRectFromKeyboardObject(portraitOnly)->y, 500);
}

// No stage is given to the simulated device here, so the measured height is null and stays under
// the tenth of the stage that saving requires.
TEST_F(KeyboardManagerTest, NothingMeasuredIsNothingStoredAndAppleDevicesKeepOneKey)
{
    KeyboardManager::instance().saveKeyboardRectToMemory();
    EXPECT_TRUE(storage->objects.empty());
    EXPECT_FALSE(KeyboardManager::instance().setT9ActivateOrNot(false));
    rt::Capabilities::useProfile("iPhone5");
    // True on iOS with nothing in storage, since no measurement is needed there.
    EXPECT_TRUE(KeyboardManager::instance().hasSavedKeyboardSize());
    // The T9 key exists for Android only, so asking for it here changes nothing.
    EXPECT_FALSE(KeyboardManager::instance().setT9ActivateOrNot(true));
    EXPECT_EQ(KeyboardManager::instance().currentKey(), KeyboardManager::KEYBOARD_LOCAL_STORAGE_KEY);
    // The measuring calls reach the half and answer nothing.
    EXPECT_TRUE(MeasureKeyboard::getInstance().getKeyboardHeight().isNull());
}

TEST_F(KeyboardManagerTest, OnAndroidTheKeyboardUpOverTheStageIsMeasuredAndStored)
{
    auto stage = rt::Stage::create(640, 960);
    auto field = rt::TextField::create();
    field->setType("input");
    stage->addChild(field);
    // The native half measures against the simulated device's stage, so it has to be the one that
    // holds the field.
    native::SimulatedDevice::current().stage = stage;
    KeyboardManager& keyboard = KeyboardManager::instance();

    keyboard.saveKeyboardRectToMemory();
    EXPECT_TRUE(storage->objects.empty()) << "no soft keyboard: 0 high, nothing stored";
    // A keyboard height alone is not enough: until the field takes the focus below, the measured
    // height stays 0.
    stage->setSoftKeyboardHeight(384);
    keyboard.saveKeyboardRectToMemory();
    EXPECT_TRUE(storage->objects.empty()) << "the keyboard is down while no field holds the focus";
    EXPECT_EQ(MeasureKeyboard::getInstance().getKeyboardHeight().toNumber(), 0);

    stage->setFocus(field);
    // The keyboard's top edge is 960 - 384 = 576.
    EXPECT_EQ(MeasureKeyboard::getInstance().getKeyboardY().toNumber(), 576);
    EXPECT_EQ(MeasureKeyboard::getInstance().getKeyboardHeight().toNumber(), 384);
    keyboard.saveKeyboardRectToMemory();
    EXPECT_TRUE(keyboard.hasSavedKeyboardSize());
    rt::Rectangle r = keyboard.getKeyboardRect();
    // 576 + 384 is exactly 960, which still fits, so the measured rectangle is returned and not
    // the fallback at 624.
    EXPECT_EQ(r.y, 576);
    EXPECT_EQ(r.height, 384);

    native::SimulatedDevice::current().stage.reset();
    EXPECT_TRUE(MeasureKeyboard::getInstance().getKeyboardY().isNull()) << "no stage: nothing measured";
}

} // namespace
} // namespace brimble
