#include "logic/controller/SignInSteps.h"

#include "brimsdk/server/ServerError.h"
#include "core/seams/IGame.h"
#include "core/seams/IGameCenter.h"
#include "core/seams/IScreenManager.h"
#include "logic/controller/DeepLinkingController.h"
#include "logic/controller/ProfileController.h"
#include "logic/controller/QuizController.h"
#include "logic/controller/SessionController.h"

namespace brimble {

namespace auth {

IGame* game()
{
    return IGame::instance();
}

IScreenManager* screens()
{
    IGame* g = game();
    return g ? g->screenManager().get() : nullptr;
}

void logEvent(const std::string& name, const rt::Value& properties)
{
    if (IGame* g = game())
        g->logEvent(name, properties);
}

void showLoadingScreen()
{
    if (IGame* g = game())
        g->showLoadingScreen();
}

void removeLoadingScreen()
{
    if (IGame* g = game())
        g->removeLoadingScreen();
}

std::string text(const std::string& key)
{
    IGame* g = game();
    return g ? g->getText(key) : key;
}

void showErrorPopup(const std::string& titleKey, const std::string& body, bool useNative)
{
    if (IGame* g = game())
        g->showErrorPopup(text(titleKey), body, nullptr, useNative);
}

void showTwoButtonPopup(const std::string& titleKey, const std::string& body, std::function<void()> yes,
    std::function<void()> no, const std::optional<std::string>& yesKey, const std::optional<std::string>& noKey)
{
    IScreenManager* manager = screens();
    if (!manager)
        return;
    std::optional<std::string> yesText;
    std::optional<std::string> noText;
    if (yesKey)
        yesText = text(*yesKey);
    if (noKey)
        noText = text(*noKey);
    manager->showTwoButtonPopup(text(titleKey), body, std::move(yes), std::move(no), yesText, noText);
}

void showMainScreen()
{
    if (IGame* g = game())
        g->showMainScreen();
}

// What a returning player sees once signed in: the main screen, the challenge list's special
// event, and the game network's returning-player sign-in.
void enterAsReturningPlayer()
{
    showMainScreen();
    if (SessionController* session = SessionController::instance())
        session->displaySpecialEventIfNecessary();
    if (IGameCenter* center = IGameCenter::current())
        center->authenticateReturningUser();
}

FuturePtr<rt::Value> startSession()
{
    if (SessionController* session = SessionController::instance())
        return session->startSession();
    return Future<rt::Value>::failed(rt::Value("GENERIC_ERROR"));
}

void startFirstQuickGame()
{
    if (QuizController* quiz = QuizController::instance())
        quiz->startQuickGame(true);
    // A new account lands in its first game rather than on the main screen: a link waiting for
    // the session runs from here, over the game, as it would over home.
    if (IGame* g = game(); g && g->deepLinkingController())
        g->deepLinkingController()->landed();
}

// The error code a failure carries: a platform error's type, a code text, or the value as text.
std::string codeOf(const Failure& failure)
{
    if (auto error = brim::ServerError::of(failure)) {
        rt::Value type = error->type();
        return type.isNullish() ? std::string() : type.toString();
    }
    if (failure.value().isNullish())
        return {};
    return failure.toString();
}

std::string replaceFirst(std::string text, const std::string& what, const std::string& with)
{
    auto at = text.find(what);
    if (at != std::string::npos)
        text.replace(at, what.size(), with);
    return text;
}

// Both checks start at once; the e-mail check's failure wins, then the user name's; otherwise the
// address the e-mail check gave.
FuturePtr<rt::Value> bothChecks(const FuturePtr<rt::Value>& emailCheck, const std::string& username)
{
    ProfileController* profile = ProfileController::instance();
    FuturePtr<rt::Value> nameCheck
        = profile ? profile->validateUsername(username, true) : Future<rt::Value>::completed(rt::Value::null());
    return emailCheck->chain([nameCheck](const rt::Value& address) {
        return nameCheck->map([address](const rt::Value&) { return address; });
    });
}

FuturePtr<rt::Value> setUsernameOptional(const std::string& username)
{
    ProfileController* profile = ProfileController::instance();
    if (!profile)
        return Future<rt::Value>::completed(rt::Value::null());
    return profile->setUsername(username)->mapResult(
        [](const Either<Failure, rt::Value>&) { return Either<Failure, rt::Value>::Right(rt::Value::null()); });
}

std::string addressOf(const rt::Value& value, const std::string& typed)
{
    return value.isString() ? value.asString() : typed;
}

} // namespace auth

} // namespace brimble
