/*
 * Forwards keyboard queries and settings by name to a native extension context, which the
 * constructor creates and call() uses. The context is kept apart from the instance slot, so
 * getInstance tests both and resetForTesting clears both.
 */
#include "platform/native/MeasureKeyboard.h"

#include "platform/native/common/ExtensionSupport.h"
#include "runtime/extension/ExtensionContext.h"
#include "runtime/loop/Trace.h"
#include "runtime/testing/ResetList.h"

namespace brimble {

const rt::testing::ResetOnce resetRegistration {"brimble::MeasureKeyboard", &MeasureKeyboard::resetForTesting};

namespace {

std::unique_ptr<MeasureKeyboard>& instanceSlot()
{
    static std::unique_ptr<MeasureKeyboard> instance;
    return instance;
}

} // namespace

MeasureKeyboard& MeasureKeyboard::getInstance()
{
    auto& slot = instanceSlot();
    // A missing context leads to a new object, because only the constructor asks for one. The
    // former object is deleted, so a reference kept from an earlier call is no longer valid.
    if (!slot || !extContext)
        slot.reset(new MeasureKeyboard());
    return *slot;
}

MeasureKeyboard::MeasureKeyboard()
{
    extContext = rt::ExtensionContext::createExtensionContext(EXTENSION_ID);
    if (!extContext)
        rt::trace(native::CONTEXT_MISSING);
}

MeasureKeyboard::~MeasureKeyboard() = default;

rt::Value MeasureKeyboard::call(const char* name)
{
    // Without a context the getters give null and the setters do nothing.
    return extContext ? extContext->call(name) : rt::Value::null();
}

rt::Value MeasureKeyboard::getKeyboardHeight()
{
    return call("getKeyboardHeight");
}

rt::Value MeasureKeyboard::getKeyboardY()
{
    return call("getKeyboardY");
}

void MeasureKeyboard::setKeyboardAdjustDefault()
{
    call("setKeyboardAdjustDefault");
}

void MeasureKeyboard::setKeyboardAdjustNothing()
{
    call("setKeyboardAdjustNothing");
}

void MeasureKeyboard::setKeyboardStateUnchanged()
{
    call("setKeyboardStateUnchanged");
}

void MeasureKeyboard::resetForTesting()
{
    instanceSlot().reset();
    extContext.reset();
}

} // namespace brimble
