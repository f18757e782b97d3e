/*
 * Pins down what the conversion helpers return for good, wrong and borderline values, and how
 * statuses travel through a kept context. The first tests call the helpers directly and, for the
 * collections, read the device log for skipped indexes. The last one registers a small extension,
 * opens it twice and runs a manual loop to deliver events. The device log and the extension
 * registry are shared by the whole process, so tests clear or unregister what they rely on.
 */
#include "platform/native/common/CVANEUtils.h"

#include "platform/native/common/DeviceLog.h"
#include "platform/native/common/KeptContext.h"
#include "runtime/extension/ExtensionContext.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/loop/StatusEvent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace brimble::native {
namespace {

using rt::Value;

TEST(CVANEUtilsTest, NumbersConvertOnlyWhenWholeAndInRange)
{
    struct Case {
        const char* name;
        Value value;
        std::int32_t asInt;
        std::uint32_t asUint;
        double asDouble;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each row goes through all the number conversions, because one value may fit one type and not
    // another: 2147483648 gives 0 as a signed integer but converts whole as an unsigned one, and
    // 2.5 survives only as a double.
    for (const Case& c : {
             Case {"whole", Value(7), 7, 7u, 7},
             Case {"fraction", Value(2.5), 0, 0u, 2.5},
             Case {"other fraction", Value(1.5), 0, 0u, 1.5},
             Case {"negative", Value(-1), -1, 0u, -1},
             Case {"int max", Value(2147483647.0), 2147483647, 2147483647u, 2147483647.0},
             Case {"past int max", Value(2147483648.0), 0, 2147483648u, 2147483648.0},
             Case {"past uint max", Value(4294967296.0), 0, 0u, 4294967296.0},
             Case {"int min", Value(-2147483648.0), std::numeric_limits<std::int32_t>::min(), 0u, -2147483648.0},
             Case {"text", Value("3"), 0, 0u, 0},
             Case {"null", Value::null(), 0, 0u, 0},
             Case {"boolean", Value(true), 0, 0u, 0},
         }) {
        EXPECT_EQ(CVANE_FREObjectToInt(c.value), c.asInt) << c.name;
        EXPECT_EQ(CVANE_FREObjectToNSInteger(c.value), c.asInt) << c.name;
        EXPECT_EQ(CVANE_FREObjectToUint32(c.value), c.asUint) << c.name;
        EXPECT_EQ(CVANE_FREObjectToDouble(c.value), c.asDouble) << c.name;
    }
    // NaN and infinity are numbers to the runtime, so the type check alone would let them through
    // to the cast.
    EXPECT_EQ(CVANE_FREObjectToInt(Value(nan)), 0);
    EXPECT_EQ(CVANE_FREObjectToUint32(Value(std::numeric_limits<double>::infinity())), 0u);
}

TEST(CVANEUtilsTest, TextsAndBooleans)
{
    EXPECT_FALSE(CVANE_FREObjectToNSString(Value::null()));
    EXPECT_FALSE(CVANE_FREObjectToNSString(Value(4)));
    EXPECT_EQ(CVANE_FREObjectToNSString(Value("")), std::optional<std::string>(""));
    // The whole text comes back, its length counted in UTF-8 bytes.
    EXPECT_EQ(CVANE_NSStringToFREOBject("café é").asString(), "café é");
    EXPECT_TRUE(CVANE_FREObjectToBool(Value(true)));
    EXPECT_TRUE(CVANE_FREObjectToBOOL(Value(true)));
    // A number is not taken as a Boolean, even when it is 1.
    EXPECT_FALSE(CVANE_FREObjectToBool(Value(1)));
    EXPECT_FALSE(CVANE_FREObjectToBool(Value::null()));
    EXPECT_EQ(CVANE_BOOLToFREObject(true), Value(true));
    EXPECT_EQ(CVANE_IntToFREObject(-3), Value(-3));
    EXPECT_EQ(CVANE_DoubleToFREObject(1.25), Value(1.25));
}

TEST(CVANEUtilsTest, ArraysLeaveOutWhatIsNotTextAndLogTheIndex)
{
    // Lines left by earlier tests would break the exact comparison below.
    DeviceLog::clear();
    EXPECT_EQ(CVANE_FREObjectToNSArrayOfNSString(Value::array({"a", 2, "c"})), (std::vector<std::string> {"a", "c"}));
    EXPECT_EQ(DeviceLog::lines(), (std::vector<std::string> {"Couldn't convert FREObject to NSString at index 1"}));
    EXPECT_TRUE(CVANE_FREObjectToNSArrayOfNSString(Value::null()).empty());

    DeviceLog::clear();
    auto pairs = CVANE_FREObjectsToNSDictionaryOfNSString(Value::array({"k1", "k2", "k3"}), Value::array({"v1", "v2"}));
    EXPECT_EQ(pairs, (std::map<std::string, std::string> {{"k1", "v1"}, {"k2", "v2"}}));
    // k3 has no partner and is cut off by length, which is not a failed conversion and so logs
    // nothing.
    EXPECT_TRUE(DeviceLog::lines().empty());
    // Each pair has one bad side, the value at index 0 and the key at index 1, so both are left
    // out and two lines are logged.
    pairs = CVANE_FREObjectsToNSDictionaryOfNSString(Value::array({"k1", Value::null()}), Value::array({3, "v2"}));
    EXPECT_TRUE(pairs.empty());
    EXPECT_EQ(DeviceLog::lines().size(), 2u);
}

TEST(CVANEUtilsTest, ErrorsCarryTheirMessageAndId)
{
    Value error = CVANE_CreateError("went wrong", 7);
    EXPECT_TRUE(CVANE_IsError(error));
    EXPECT_EQ(error.get("message").asString(), "went wrong");
    EXPECT_EQ(error.get("errorID").asNumber(), 7);
    EXPECT_EQ(CVANE_CreateError("x").get("errorID").asNumber(), 0);
    // A message alone does not make an error; the name and errorID are missing.
    EXPECT_FALSE(CVANE_IsError(Value::object({{"message", "x"}})));
}

TEST(CVANEUtilsTest, StatusWithoutInfoIsDroppedAndTheNewestContextIsKept)
{
    rt::testing::ManualLoop loop;
    KeptContext kept;
    rt::NativeExtension half;
    half.contextInitializer
        = [&](const std::shared_ptr<rt::NativeContext>& c, rt::NativeFunctionTable&) { kept.keep(c); };
    rt::NativeExtensionRegistry::registerExtension("com.corvane.test.Kept", half);
    auto first = rt::ExtensionContext::createExtensionContext("com.corvane.test.Kept");
    auto second = rt::ExtensionContext::createExtensionContext("com.corvane.test.Kept");
    std::vector<std::string> heard;
    // Both contexts are listened to, with a prefix telling them apart, so a status sent to the
    // wrong one would show up as "1:".
    for (auto* context : {first.get(), second.get()})
        context->addEventListener(rt::StatusEvent::STATUS, [&heard, context, &first](rt::StatusEvent& e) {
            heard.push_back((context == first.get() ? "1:" : "2:") + e.level());
        });
    EXPECT_FALSE(CVANE_DispatchEventWithInfo(kept.get().get(), "CODE", std::nullopt));
    EXPECT_FALSE(CVANE_DispatchEventWithInfo(nullptr, "CODE", "x"));
    EXPECT_TRUE(CVANE_DispatchEventWithInfo(kept.get().get(), "CODE", "info"));
    // The dispatch has reported success but only queued the event; listeners hear it when the loop
    // runs.
    EXPECT_TRUE(heard.empty());
    loop.runUntilIdle();
    EXPECT_EQ(heard, std::vector<std::string> {"2:info"});
    // The kept slot holds the context weakly, so it gives null once the second context is
    // released.
    second.reset();
    EXPECT_EQ(kept.get(), nullptr);
    // The initializer refers to the local kept object, so the registration must not outlast this
    // test.
    rt::NativeExtensionRegistry::unregisterExtension("com.corvane.test.Kept");
}

} // namespace
} // namespace brimble::native
