#pragma once

// What the ways into an account share: the game's screens, texts, popups and loading screen as
// the flows use them, the steps after a sign-in and the sign-up checks.

#include "async/Future.h"
#include "runtime/values/Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace brimble {

class IGame;
class IScreenManager;

namespace auth {

IGame* game();
IScreenManager* screens();
void logEvent(const std::string& name, const rt::Value& properties = rt::Value::null());
void showLoadingScreen();
void removeLoadingScreen();
std::string text(const std::string& key);
void showErrorPopup(const std::string& titleKey, const std::string& body, bool useNative = false);
void showTwoButtonPopup(const std::string& titleKey, const std::string& body, std::function<void()> yes,
    std::function<void()> no = nullptr, const std::optional<std::string>& yesKey = std::nullopt,
    const std::optional<std::string>& noKey = std::nullopt);
void showMainScreen();
// What a returning player sees once signed in: the main screen, the challenge list's special
// event, and the game network's returning-player sign-in.
void enterAsReturningPlayer();
FuturePtr<rt::Value> startSession();
void startFirstQuickGame();
// The error code a failure carries: a platform error's type, a code text, or the value as text.
std::string codeOf(const Failure& failure);
std::string replaceFirst(std::string text, const std::string& what, const std::string& with);

// Both checks start at once; the e-mail check's failure wins, then the user name's; otherwise the
// address the e-mail check gave.
FuturePtr<rt::Value> bothChecks(const FuturePtr<rt::Value>& emailCheck, const std::string& username);
FuturePtr<rt::Value> setUsernameOptional(const std::string& username);
std::string addressOf(const rt::Value& value, const std::string& typed);

} // namespace auth

} // namespace brimble
