#pragma once

// What the files of the session controller look up alike: the game's session and player, the
// platform library's signed-in user and pending addresses, and small conversions.

#include "brimsdk/services/AccountService.h"
#include "runtime/values/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace brim {
class BrimMe;
}

namespace brimble {

class SessionProxy;
class User;

namespace session {

std::shared_ptr<SessionProxy> sessionProxy();
std::shared_ptr<User> currentUser();
void logGameEvent(const std::string& name, const rt::Value& properties = rt::Value::null());
// Whole seconds since 1970.
std::int64_t nowSeconds();
// The platform library's signed-in user; none while the library is not configured.
std::shared_ptr<brim::BrimMe> currentMe();
// The e-mail addresses waiting for confirmation; none while the library is not configured.
brim::AccountService::ReminderList pendingEmails();
rt::Value textOrNull(const std::optional<std::string>& text);
// The header's best-matches clock, set where the header's other clocks are.
void initBestMatchesClock(std::int64_t date);

} // namespace session

} // namespace brimble
