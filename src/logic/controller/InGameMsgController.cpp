/*
 * Keeps the server's messages as models in the store and shows at most one of them at a time as a
 * popup. An update from the server rewrites the stored models in place, so what is known about a
 * message, such as when it was last displayed, outlives the update. Showing filters the models by
 * frequency, takes the one with the highest priority, stamps and tracks it, and opens a box with
 * one or two buttons. The answer to the box runs the button's action and clears _inProgress,
 * without which no further message could be shown.
 */
#include "logic/controller/InGameMsgController.h"

#include "async/Future.h"
#include "brimsdk/core/BrimSignalQueue.h"
#include "brimsdk/core/Store.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "logic/vo/InGameMessage.h"
#include "runtime/loop/Loop.h"
#include "runtime/net/Navigation.h"
#include "runtime/net/URLRequest.h"
#include "runtime/values/Text.h"

#include <algorithm>
#include <cmath>

namespace brimble {

namespace {

std::string lower(std::string text)
{
    // The character goes through unsigned char because std::tolower is undefined for negative
    // values, which a plain char can hold for non-ASCII bytes.
    std::transform(
        text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Only web pages leave the game: any other scheme in a server text could run something else.
bool isWebLink(const std::string& link)
{
    // The scheme is compared in lower case, so one written as HTTPS passes too. A link without a
    // scheme is refused, since rfind with position 0 matches only at the very start.
    const std::string l = lower(link);
    return l.rfind("http://", 0) == 0 || l.rfind("https://", 0) == 0;
}

} // namespace

InGameMsgController::InGameMsgController(DeepLinkOpener openDeepLink)
    : _openDeepLink(std::move(openDeepLink))
{
}

void InGameMsgController::updateFromBackend(const rt::Value& data)
{
    // This must return before the sync below: syncing with an empty list because of a malformed
    // answer would treat the stored messages as no longer listed.
    if (!data.isArray() && !data.isObject()) {
        Logger::warn(
            "InGameMsgController", "the \"inGameMsg\" member is neither a list nor an object: nothing changed");
        return;
    }
    // The store's reader looks the messages up under a member name, so the bare list is wrapped in
    // an object that has this one member.
    rt::Value wrapper = rt::Value::object({{std::string(IN_GAME_MSG), data}});
    brim::Store::ModelList models;
    brim::Store::processMultipleModelsWithData(
        wrapper, IN_GAME_MSG, [this](const rt::Value& item) -> brim::BrimModelPtr { return processMessage(item); },
        &models);
    // The list collected above is what counts from now on: a stored message that the server no
    // longer sends is dropped here.
    brim::Store::instance().sync(InGameMessage::staticClassInfo(), &models);
    brim::BrimSignalQueue::instance().releaseSignalDispatchQueue();
}

// Creates or updates one message. A member that is absent or of the wrong type leaves the stored
// field as it was, so the server may send partial entries. Data that is not an object or has no id
// gives null and touches nothing.
std::shared_ptr<InGameMessage> InGameMsgController::processMessage(const rt::Value& data)
{
    if (!data.isObject() || !data.hasOwn("id"))
        return nullptr;
    brim::Store& store = brim::Store::instance();
    const std::string id = data.get("id").toString();
    auto message = store.getModel<InGameMessage>(id);
    const bool existed = message != nullptr;
    if (!message) {
        message = std::make_shared<InGameMessage>(id);
        store.updateModel(message, false, true);
    }
    message->changeProperty("_name", rt::Value(id));
    auto text = [&](const char* member, const char* field) {
        if (!data.hasOwn(member))
            return;
        const rt::Value v = data.get(member);
        if (v.isString())
            message->changeProperty(field, v);
        else
            Logger::warn("InGameMsgController", std::string("\"") + member + "\" of " + id + " is not a text: kept");
    };
    auto localized = [&](const char* member, const char* field) {
        if (!data.hasOwn(member))
            return;
        const rt::Value v = data.get(member);
        if (v.isObject())
            message->changeProperty(field, v);
        else
            Logger::warn("InGameMsgController", std::string("\"") + member + "\" of " + id + " is not an object: kept");
    };
    if (data.hasOwn("frequency")) {
        const rt::Value frequency = data.get("frequency");
        // The old frequency has to be compared before it is overwritten two lines further on. A
        // message shown once as "One time only" and now sent as "Everytime" gets NaN as its last
        // display, meaning never shown; sent again with the same frequency, it keeps its time.
        if (frequency.isString()) {
            // A frequency changed on the server makes the message eligible again.
            if (existed && message->frequency() != frequency.toString())
                message->changeProperty("_lastDisplay", rt::Value(std::nan("")));
            message->changeProperty("_frequency", frequency);
        } else {
            Logger::warn("InGameMsgController", "\"frequency\" of " + id + " is not a text: kept");
        }
    }
    if (data.hasOwn("priority")) {
        if (data.get("priority").isNumber())
            message->changeProperty("_priority", data.get("priority"));
        else
            Logger::warn("InGameMsgController", "\"priority\" of " + id + " is not a number: kept");
    }
    text("ref", "_trackingRef");
    localized("header", "_header");
    localized("message", "_message");
    localized("button1Text", "_button1Text");
    text("button1Action", "_button1Action");
    text("button1Link", "_button1Link");
    if (data.hasOwn("useButton2")) {
        if (data.get("useButton2").isBoolean())
            message->changeProperty("_useButton2", data.get("useButton2"));
        else
            Logger::warn("InGameMsgController", "\"useButton2\" of " + id + " is not a Boolean: kept");
    }
    // The second button's members are read only when this very entry says useButton2 is true; a
    // value stored earlier does not count.
    if (data.get("useButton2").strictEquals(rt::Value(true))) {
        localized("button2Text", "_button2Text");
        text("button2Action", "_button2Action");
        text("button2Link", "_button2Link");
    }
    store.updateModel(message, false, true);
    return message;
}

// NaN stands for a message that has never been displayed.
bool InGameMsgController::filterOnce(const InGameMessage& message) const
{
    return std::isnan(message.lastDisplay());
}

bool InGameMsgController::filterOncePerDay(const InGameMessage& message) const
{
    // The wait must be longer than a day: exactly 86400000 ms after the last display the message
    // is still held back, one millisecond later it passes.
    return std::isnan(message.lastDisplay()) || rt::now() - message.lastDisplay() > DAY;
}

// Only the two frequencies compared here hold a message back. A message with another frequency, or
// with none, is eligible each time.
bool InGameMsgController::filterFrequency(const InGameMessage& message) const
{
    const std::string frequency = message.frequency().value_or("");
    if (frequency == ONCE)
        return filterOnce(message);
    if (frequency == ONCE_A_DAY)
        return filterOncePerDay(message);
    return true;
}

InGameMsgController::MessageList InGameMsgController::filterFrequencies(const MessageList& messages) const
{
    MessageList kept;
    for (const auto& m : messages)
        if (m && filterFrequency(*m))
            kept.push_back(m);
    return kept;
}

// More than a query: the message returned is stamped as displayed and tracked, so call it only
// when the message will really be shown. Null means that there is nothing to show.
std::shared_ptr<InGameMessage> InGameMsgController::getMsgToShow()
{
    MessageList all;
    for (const auto& model : brim::Store::instance().getModelsOfType(InGameMessage::staticClassInfo()))
        if (auto m = std::dynamic_pointer_cast<InGameMessage>(model))
            all.push_back(m);
    MessageList candidates = filterFrequencies(all);
    if (candidates.empty())
        return nullptr;
    // A missing priority is NaN, and comparing NaN would break the ordering the sort relies on, so
    // it counts as 0. Priorities of 5, none and 10 come out as 10, 5, none.
    auto priority
        = [](const std::shared_ptr<InGameMessage>& m) { return std::isnan(m->priority()) ? 0.0 : m->priority(); };
    // The sort is stable, so messages of equal priority keep the order in which the store returned
    // them.
    std::stable_sort(
        candidates.begin(), candidates.end(), [&](const auto& a, const auto& b) { return priority(a) > priority(b); });
    std::shared_ptr<InGameMessage> message = candidates.front();
    // Only the first candidate is considered. If it has no header to show, nothing is shown, lower
    // priorities are not tried, and the message is not stamped, so it stays eligible.
    if (!message->header())
        return nullptr;
    setLastDisplay(message);
    track("In Game Message Display", rt::Value::object({{"name", message->name().value_or("")}}));
    return message;
}

void InGameMsgController::setLastDisplay(const std::shared_ptr<InGameMessage>& message)
{
    message->changeProperty("_lastDisplay", rt::Value(rt::now()));
    brim::Store::instance().updateModel(message, false, true);
}

void InGameMsgController::showInGameMsg()
{
    // One box at a time: the flag stays set from here until messageComplete.
    if (_inProgress)
        return;
    IGame* game = IGame::instance();
    const std::shared_ptr<IScreenManager>& screens = game ? game->screenManager() : nullptr;
    if (!screens || !screens->isPlayScreen())
        return;
    // Asked for only after the checks above, because getMsgToShow marks the message as displayed;
    // away from the play screen a one-time message would be used up unseen.
    std::shared_ptr<InGameMessage> message = getMsgToShow();
    if (!message)
        return;
    _inProgress = true;
    // Texts, actions and links are copied out now, because an update from the server changes the
    // same message object in place while the box is open. A tap then does what the box promised.
    const std::string header = message->header().value_or("");
    const std::string body = message->message().value_or("");
    const std::string button1 = message->button1Text().value_or("");
    const std::string action1 = message->button1Action().value_or("");
    const std::string link1 = message->button1Link().value_or("");
    std::shared_ptr<Future<rt::Value>> future;
    if (message->useButton2()) {
        future = screens->showTwoButtonPopupWithFuture(header, body, button1, message->button2Text().value_or(""));
    } else {
        future = screens->showOneButtonPopupWithFuture(header, body, button1);
    }
    // No box was opened, so no answer will come to clear the flag; it has to be cleared here or
    // later messages would be blocked.
    if (!future) {
        _inProgress = false;
        return;
    }
    const std::string action2 = message->button2Action().value_or("");
    const std::string link2 = message->button2Link().value_or("");
    const bool twoButtons = message->useButton2();
    future->onSuccess([this, message, action1, link1] { runAction(message, action1, link1); });
    // The second button arrives as a failure of the future. On a box with two buttons, a failure
    // other than "dismissed" is a tap on that button; on a box with one button, a failure just
    // ends the message.
    future->onError([this, message, action2, link2, twoButtons](const Failure& failure) {
        // A box closed without a button runs no action; the controller is free for the next one.
        if (failure.value().strictEquals(rt::Value("dismissed")) || !twoButtons) {
            messageComplete();
            return;
        }
        runAction(message, action2, link2);
    });
}

// Any action other than a deep link or a URL, an empty one included, counts as a dismissal. Each
// branch tracks one click, and messageComplete comes last in all of them so that the next message
// can be shown.
void InGameMsgController::runAction(
    const std::shared_ptr<InGameMessage>& message, const std::string& action, const std::string& link)
{
    const std::string name = message->name().value_or("");
    if (action == DEEPLINK) {
        if (_openDeepLink)
            _openDeepLink(link);
        track("In Game Message Click", rt::Value::object({{"name", name}, {"type", "deeplink"}, {"link", link}}));
    } else if (action == URL) {
        if (isWebLink(link))
            rt::navigateToURL(rt::URLRequest(link));
        else
            Logger::warn("InGameMsgController", "not a web address, not opened: " + link);
        track("In Game Message Click", rt::Value::object({{"name", name}, {"type", "URL"}, {"link", link}}));
    } else {
        track("In Game Message Click", rt::Value::object({{"name", name}, {"type", "dismiss"}}));
    }
    messageComplete();
}

void InGameMsgController::track(const std::string& ref, const rt::Value& data)
{
    if (IGame* game = IGame::instance())
        game->logEvent(ref, data);
}

} // namespace brimble
