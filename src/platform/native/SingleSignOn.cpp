/*
 * Forwards keychain writes, reads and removals to a native extension context and turns its status
 * events back into callbacks and trace lines. The constructor opens the context, and without one
 * the calls do nothing. One lasting listener handles LOGGING, while a read adds its own
 * short-lived listener for RETURNED_VALUE.
 */
#include "platform/native/SingleSignOn.h"

#include "platform/native/common/ExtensionSupport.h"
#include "runtime/extension/ExtensionContext.h"
#include "runtime/loop/StatusEvent.h"
#include "runtime/loop/Trace.h"
#include "runtime/testing/ResetList.h"
#include "runtime/values/Error.h"

namespace brimble {

SingleSignOn::SingleSignOn(const std::string& keyAccessGroup)
{
    if (_instance)
        throw rt::Error(SINGLE_INSTANCE_MESSAGE);
    _context = rt::ExtensionContext::createExtensionContext(EXTENSION_ID);
    if (!_context) {
        _log(native::CONTEXT_MISSING);
        return;
    }
    _context->addEventListener(rt::StatusEvent::STATUS, [this](rt::StatusEvent& event) { _onStatus(event); });
    _context->call("setKeyAccessGroup", keyAccessGroup);
    // Claimed last, so a construction that found no context leaves the slot free for another try.
    _instance = this;
    static const rt::testing::ResetOnce resetRegistration {"brimble::SingleSignOn", &SingleSignOn::resetForTesting};
}

SingleSignOn::~SingleSignOn()
{
    // The context goes with this object; so do the listeners that point into it.
    if (_context)
        _context->dispose();
    // After a reset a newer object may hold the slot, and destroying the older one must not clear
    // it.
    if (_instance == this)
        _instance = nullptr;
}

bool SingleSignOn::supported()
{
    return native::manufacturerIsDevice();
}

void SingleSignOn::resetForTesting()
{
    _instance = nullptr;
}

void SingleSignOn::setValueForKey(const std::string& key, const std::optional<std::string>& value)
{
    if (!value)
        return removeValueForKey(key);
    if (_context)
        _context->call("setValueForKey", key, *value);
}

void SingleSignOn::getValueForKey(const std::string& key, Callback callback)
{
    // Without a context the callback is never run.
    if (!_context)
        return;
    _context->call("getValueForKey", key);
    // The answer is a status, so it always comes after this listener is in place. Answers are not
    // matched to reads: each pending read takes the first one.
    auto id = std::make_shared<rt::ListenerId>(0);
    // The context holds this listener, so a shared pointer captured in it would keep the context
    // alive through itself. The id is shared because it is known only after the lambda has been
    // built.
    std::weak_ptr<rt::ExtensionContext> context = _context;
    *id = _context->addEventListener(
        rt::StatusEvent::STATUS, [id, context, callback = std::move(callback)](rt::StatusEvent& event) {
            if (event.code() != "RETURNED_VALUE")
                return;
            // Taken off before the callback runs, so a later answer does not run it again.
            if (auto c = context.lock())
                c->removeEventListener(*id);
            if (callback)
                callback(event.level() == "null" ? std::nullopt : std::optional<std::string>(event.level()));
        });
}

void SingleSignOn::removeValueForKey(const std::string& key)
{
    if (_context)
        _context->call("removeValueForKey", key);
}

void SingleSignOn::_onStatus(rt::StatusEvent& event)
{
    if (event.code() == "LOGGING")
        _log(event.level());
}

void SingleSignOn::_log(const std::string& message) const
{
    if (logEnabled)
        rt::trace("[SingleSignOn] " + message);
}

} // namespace brimble
