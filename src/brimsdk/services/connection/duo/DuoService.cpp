/*
 * Sends the contact requests, turns what comes back into duos in the store and keeps the list of
 * suggested contacts. Contact data from replies and from the real-time channel passes through
 * processDuoData, which finds or creates the duo, ties it to its user, chat and games, and stores
 * it. Block and unblock change a duo only after the server has agreed. The cached queries answer
 * from models already held, without a request. Callbacks reach the service through instance() or a
 * weak reference to _self, never through a captured this.
 */
#include "brimsdk/services/connection/duo/DuoService.h"

#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimProfile.h"
#include "brimsdk/core/BrimSignalQueue.h"
#include "brimsdk/core/BrimUser.h"
#include "brimsdk/core/ModelVectors.h"
#include "brimsdk/core/Store.h"
#include "brimsdk/server/BrimSDKRequest.h"
#include "brimsdk/server/LogMask.h"
#include "brimsdk/server/ServerError.h"
#include "brimsdk/services/LoginService.h"
#include "brimsdk/services/ServiceSingleton.h"
#include "brimsdk/services/UserService.h"
#include "brimsdk/services/chat/BrimChat.h"
#include "brimsdk/services/chat/ChatService.h"
#include "brimsdk/services/connection/duo/BrimDuo.h"
#include "brimsdk/services/multiplayergame/BrimMultiplayerGame.h"
#include "brimsdk/services/multiplayergame/MultiplayerGameService.h"
#include "brimsdk/services/realtime/RealTimeService.h"
#include "brimsdk/utils/BrimLogger.h"
#include "runtime/testing/ResetList.h"
#include "runtime/values/Text.h"

#include <algorithm>

namespace brim {

namespace {

using rt::Value;

// The platform refuses an unusable identifier with this same code, so callers meet one error
// whether or not a request was sent.
brimble::Failure invalidInput()
{
    return ServerError::failure(Value(std::string("INVALID_INPUT")));
}

// The user entries of a reply ("user" or "users", keyed by user id) into users; anything but an
// object is left out with a warning.
void processUserEntries(const Value& reply, const char* member)
{
    // A reply that is null or a plain value has no members to look at, and a missing member is no
    // error, so both return without a warning.
    if (!reply.isReferenceType() || !reply.hasOwn(member))
        return;
    Value users = reply.get(member);
    if (!users.isObject()) {
        BrimLogger::warn("DuoService", std::string("skipped \"") + member + "\": not an object");
        return;
    }
    for (const auto& key : users.asObject()->keys()) {
        Value entry = users.get(key);
        if (!entry.isObject()) {
            BrimLogger::warn("DuoService", std::string("skipped an entry of \"") + member + "\": not an object");
            continue;
        }
        // The id is the key of the entry: {"u7": {...}} reaches processUserData with "userId" set
        // to "u7", replacing one the entry may have carried.
        entry.set("userId", Value(key));
        Brim::userService().processUserData(entry, false);
    }
}

} // namespace

DuoService& DuoService::instance()
{
    // A function-local static, so the reset is registered once, on first use, before the service
    // is handed out.
    static const rt::testing::ResetOnce resetRegistration {"brim::DuoService", &DuoService::resetForTesting};
    return ServiceSingleton<DuoService>::instance();
}

DuoService::DuoService()
    : addedContact(Store::instance().added(BrimDuo::staticClassInfo()))
    , updatedContact(Store::instance().updated(BrimDuo::staticClassInfo()))
    , removedContact(Store::instance().removed(BrimDuo::staticClassInfo()))
    , changedContact(Store::instance().changed(BrimDuo::staticClassInfo()))
{
    ServiceSingleton<DuoService>::claim("ContactService is a singleton, use .instance");
    // The processor and the deleter look the service up on each call instead of capturing this, so
    // they hold no pointer to an instance that has since been reset.
    RealTimeService::instance().registerProcessor("contact",
        [](const Value& contactData, bool dispatch) { DuoService::instance().processDuoData(contactData, dispatch); });
    RealTimeService::instance().registerDeleter(
        "contact", [](const std::string& id) { DuoService::instance().deleteDuo(id); });
    // The logout listener holds only a weak reference; once _self has expired, a logout passes
    // without a call into the service.
    std::weak_ptr<DuoService*> alive = _self;
    LoginService::instance().loggedOut->add([alive] {
        if (auto self = alive.lock())
            (*self)->onLoggedOut();
    });
}

std::optional<std::string> DuoService::contactPath(const std::string& id, const std::string& action)
{
    // An empty id would produce "/contact/id//block", which names no contact, so callers get
    // nullopt and fail without a request. Encoding keeps the id in one segment: "a/b" with "block"
    // gives "/contact/id/a%2Fb/block".
    if (id.empty())
        return std::nullopt;
    return "/contact/id/" + rt::encodeURIComponent(id) + "/" + action;
}

// ---- processing ----

DuoService::DuoPtr DuoService::processDuoData(const Value& contactData, bool dispatch)
{
    // Applies only the members the data carries, so a partial update leaves the rest of a known
    // duo alone. Missing "contactId", "userId" and "chat" members are written into the object
    // passed in, so the caller's data is changed too. Returns null for anything but an object, for
    // data without an id, and for an unknown contact that names no user.
    if (!contactData.isObject())
        return nullptr;
    if (!contactData.hasOwn("contactId") && contactData.hasOwn("id"))
        contactData.set("contactId", contactData.get("id"));
    if (!contactData.hasOwn("contactId") || contactData.get("contactId").isNullish())
        return nullptr;
    const std::string contactId = contactData.get("contactId").toString();
    Store& store = Store::instance();
    auto duo = store.getModel<BrimDuo>(contactId);
    const bool namesUser = contactData.hasOwn("userId") || contactData.hasOwn("viaUserIdentifier");
    // A contact that nothing ties to a user is not worth keeping; a known one still takes the rest.
    if (!duo && !namesUser)
        return nullptr;
    if (!duo) {
        duo = std::make_shared<BrimDuo>(contactId);
        // Stored before it is filled in, so a lookup by id made while the user, chat or games are
        // processed finds this duo and does not create a second one.
        store.updateModel(duo, false, true);
    }

    // The own side keeps what it had unless the data names it; a contact that never had one is
    // the signed-in player's platform account.
    if (contactData.hasOwn("viaMeIdentifier"))
        duo->changeField("_viaMeIdentifier", duo->_viaMeIdentifier, contactData.get("viaMeIdentifier"));
    else if (!duo->viaMeIdentifier())
        if (auto me = Brim::meID())
            duo->changeField("_viaMeIdentifier", duo->_viaMeIdentifier, Value("brimId_" + *me));

    // changeField reports whether the value really changed. Only then are the email, phone number
    // and facebook id looked up anew; a repeated identifier keeps what was worked out.
    if (contactData.hasOwn("viaUserIdentifier")
        && duo->changeField("_viaUserIdentifier", duo->_viaUserIdentifier, contactData.get("viaUserIdentifier")))
        duo->clearIdentifierChecks();

    // A contact known only by an address gets a user id derived from it: "email_x" becomes
    // "pending_email_x". The same identifier thus leads to the same id each time.
    if (!contactData.hasOwn("userId") && contactData.hasOwn("viaUserIdentifier"))
        contactData.set("userId", Value("pending_" + contactData.get("viaUserIdentifier").toString()));

    // Data without a "userId" keeps the user the duo already has, and the steps below still run
    // for that user.
    std::shared_ptr<BrimUser> user = duo->user();
    if (contactData.hasOwn("userId")) {
        user = Brim::userService().processUserOfId(contactData.get("userId"));
        duo->changeField("_user", duo->_user, Value(user));
    }
    // The details of a user without a profile or user name are requested on the side. The returned
    // future is dropped, and the duo is stored without waiting for the answer.
    if (user && user->isBrimUserCreated() && (!user->profile() || !user->profile()->userName()))
        Brim::userService().getUser(user->id(), false);
    // Fills in only an absent or empty identifier, so a contact reached by address keeps that
    // address. The form "brimId_" plus the user id is what getCachedDuoById compares against.
    if (user && (!duo->viaUserIdentifier() || duo->viaUserIdentifier()->empty()))
        duo->changeField("_viaUserIdentifier", duo->_viaUserIdentifier, Value("brimId_" + user->id()));
    // The link back from the user to the duo, which BrimDuo::remove() undoes. The user is stored
    // again only if its list changed.
    if (user && user->changeIterableProperty("_duos", Value::array({Value(duo)}), false))
        store.updateModel(user, false, true);

    if (contactData.hasOwn("isArchived"))
        duo->changeField("_isArchived", duo->_isArchived, contactData.get("isArchived"));
    if (contactData.hasOwn("state"))
        duo->changeField("_contactState", duo->_contactState, contactData.get("state"));

    // A contact without chat data gets an empty entry, so processChatData runs for it as well;
    // only a "chat" of another type is skipped, and the duo then keeps the chat it had.
    if (!contactData.hasOwn("chat"))
        contactData.set("chat", Value::newObject());
    Value chatData = contactData.get("chat");
    if (chatData.isObject())
        duo->changeField("_chat", duo->_chat, Value(Brim::chatService().processChatData(chatData, duo, false)));
    else
        BrimLogger::warn("DuoService", "skipped \"chat\" of contact " + contactId + ": not an object");

    // Games may come as a list or as an object; for an object only the values count and the keys
    // are not passed on.
    if (contactData.hasOwn("games")) {
        Value games = contactData.get("games");
        std::vector<Value> entries;
        if (games.isArray())
            entries = games.asArray()->toVector();
        else if (games.isObject())
            for (const auto& key : games.asObject()->keys())
                entries.push_back(games.get(key));
        else
            BrimLogger::warn(
                "DuoService", "skipped \"games\" of contact " + contactId + ": neither an object nor a list");
        auto list = ModelVectors::of("com.corvane.brimsdk.models::BrimMultiplayerGame");
        for (const auto& entry : entries) {
            if (auto game = Brim::multiplayerGameService().processGameData(entry, duo, false))
                list->push(Value(game));
            else
                BrimLogger::warn("DuoService.processDuoData", "null game created");
        }
        // When no entry gave a game, the empty list is not applied and the games already known
        // stay.
        if (!list->items.empty())
            duo->changeIterableProperty("_games", Value(list), false);
    }
    // The store calls above pass false for dispatch. Only this one, made once every member is set,
    // passes on the caller's choice.
    store.updateModel(duo, dispatch, true);
    return duo;
}

void DuoService::deleteDuo(const std::string& id)
{
    // An unknown id is ignored, so a deletion may arrive twice or for a contact that was never
    // loaded.
    if (auto duo = Store::instance().getModel<BrimDuo>(id))
        duo->remove();
}

// ---- requests ----

brimble::FuturePtr<DuoService::DuoList> DuoService::getDuos(bool includeChats, bool includeLastConnection)
{
    // With neither flag set the request carries null parameters. A flag is sent as the text "true"
    // and left out when false.
    Value params = Value::null();
    if (includeChats || includeLastConnection) {
        params = Value::newObject();
        if (includeChats)
            params.set("includeChats", Value(std::string("true")));
        if (includeLastConnection)
            params.set("includeLastConnection", Value(std::string("true")));
    }
    brimble::FuturePtr<Value> request = BrimSDKRequest::call("/contact/list", params, "POST", 0);
    return request->map([](const Value& reply) {
        DuoList out;
        if (!reply.isReferenceType())
            return out;
        // Only a member that is present with the wrong type is warned about; an absent one is
        // accepted silently.
        for (const char* member : {"users", "contacts"}) {
            if (reply.hasOwn(member) && !reply.get(member).isObject())
                BrimLogger::warn("DuoService", std::string("skipped \"") + member + "\": not an object");
        }
        // Users come before contacts, so the users that contacts refer to already carry their data
        // when processDuoData checks for a user name.
        if (reply.get("users").isObject())
            Store::processMultipleModelsWithData(reply, "users",
                [](const Value& entry) -> BrimModelPtr { return Brim::userService().processUserData(entry, false); });
        if (reply.get("contacts").isObject()) {
            Store::ModelList list;
            Store::processMultipleModelsWithData(
                reply, "contacts",
                [](const Value& entry) -> BrimModelPtr { return DuoService::instance().processDuoData(entry, false); },
                &list);
            // Entries that gave no duo fail the cast and are dropped, so this list holds no null.
            for (const auto& model : list)
                if (auto duo = std::dynamic_pointer_cast<BrimDuo>(model))
                    out.push_back(duo);
        }
        return out;
    });
}

brimble::FuturePtr<DuoService::DuoList> DuoService::getDuosFromIds(
    bool includeUserData, const std::vector<std::string>& ids)
{
    // No ids means a failed future, and no request is sent.
    if (ids.empty())
        return brimble::Future<DuoList>::failed();
    auto idList = rt::Array::create();
    for (const auto& id : ids)
        idList->push(Value(id));
    Value params = Value::object({{"contactIds", Value(idList)}, {"includeUserData", includeUserData}});
    brimble::FuturePtr<Value> request = BrimSDKRequest::call("/contact/get", params, "POST", 0);
    return request->map([](const Value& reply) {
        DuoList out;
        processUserEntries(reply, "user");
        if (!reply.isReferenceType() || !reply.hasOwn("contact"))
            return out;
        Value contacts = reply.get("contact");
        if (!contacts.isObject()) {
            BrimLogger::warn("DuoService", "skipped \"contact\": not an object");
            return out;
        }
        // The result follows the keys of the reply, not the order of the ids asked for. It can
        // hold null, both for an entry that is not an object and for one processDuoData refuses,
        // so callers must check each element.
        for (const auto& key : contacts.asObject()->keys()) {
            Value entry = contacts.get(key);
            if (!entry.isObject()) {
                out.push_back(nullptr);
                continue;
            }
            entry.set("contactId", Value(key));
            out.push_back(DuoService::instance().processDuoData(entry, false));
        }
        return out;
    });
}

brimble::FuturePtr<DuoService::DuoPtr> DuoService::createDuoFromId(const std::string& identifier, bool includeUserData)
{
    // The identifier is sent with its kind in front, such as "brimId_u9", and is not checked here.
    // If the server answers with a contact already in the store, the caller gets that same duo.
    Value params = Value::object({{"identifier", Value(identifier)}, {"includeUserData", includeUserData}});
    brimble::FuturePtr<Value> request = BrimSDKRequest::call("/contact/get", params, "POST", 0);
    return request->map([](const Value& reply) -> DuoPtr {
        processUserEntries(reply, "user");
        if (!reply.isReferenceType() || !reply.hasOwn("contact"))
            return nullptr;
        Value contacts = reply.get("contact");
        if (!contacts.isObject()) {
            BrimLogger::warn("DuoService", "skipped \"contact\": not an object");
            return nullptr;
        }
        // One identifier stands for one contact, so only the first key is read; an empty reply
        // gives null on a future that still succeeds.
        auto keys = contacts.asObject()->keys();
        if (keys.empty() || !contacts.get(keys.front()).isObject())
            return nullptr;
        Value entry = contacts.get(keys.front());
        entry.set("contactId", Value(keys.front()));
        // Passes true for dispatch, unlike the list requests, which process their entries with
        // false.
        return DuoService::instance().processDuoData(entry, true);
    });
}

brimble::FuturePtr<Value> DuoService::unblockDuo(const DuoPtr& contact)
{
    // A null contact or one that is not blocking counts as done: the future completes with null
    // and nothing is sent.
    if (!contact || !contact->isBlocking())
        return brimble::Future<Value>::completed(Value::null());
    auto path = contactPath(contact->id(), "unblock");
    if (!path)
        return brimble::Future<Value>::failed(invalidInput());
    brimble::FuturePtr<Value> request = BrimSDKRequest::call(*path, Value::newObject(), "POST", 0);
    // The state changes only on success, so a refused request leaves the duo blocking. The
    // captured pointer keeps the duo alive until the reply arrives.
    return request->onSuccess([contact] {
        contact->changeProperty("_contactState", Value(std::string(BrimDuo::CONTACT_STATE_LIVE)));
        Store::instance().updateModel(contact, true, true);
    });
}

brimble::FuturePtr<Value> DuoService::blockDuo(const DuoPtr& contact)
{
    // The mirror of unblockDuo: here a contact already blocking is the one that needs no request.
    if (!contact || contact->isBlocking())
        return brimble::Future<Value>::completed(Value::null());
    auto path = contactPath(contact->id(), "block");
    if (!path)
        return brimble::Future<Value>::failed(invalidInput());
    brimble::FuturePtr<Value> request = BrimSDKRequest::call(*path, Value::newObject(), "POST", 0);
    return request->onSuccess([contact] {
        contact->changeProperty("_contactState", Value(std::string(BrimDuo::CONTACT_STATE_BLOCKING)));
        Store::instance().updateModel(contact, true, true);
    });
}

brimble::FuturePtr<Value> DuoService::reportUser(const UserPtr& user, const std::string& reason)
{
    // Unlike blocking, a missing user is a failure here, so a report that was never sent does not
    // look delivered.
    if (!user || user->id().empty())
        return brimble::Future<Value>::failed(invalidInput());
    return BrimSDKRequest::call(
        UserService::userPath(user->id(), "report"), Value::object({{"reason", Value(reason)}}), "POST", 0);
}

// ---- cached queries ----

DuoService::DuoList DuoService::getCachedDuos() const
{
    return ModelVectors::held<BrimDuo>();
}

DuoService::UserList DuoService::getCachedDisplayedContactList() const
{
    UserList out;
    for (const auto& user : Brim::userService().getCachedUsers()) {
        // Checked first, so users without any duo, known for instance only as group members, are
        // left out.
        if (user->_duos->items.empty() || user->blocking())
            continue;
        auto duo = user->defaultDuo();
        // defaultDuo() may give null; such a user is not shown either.
        if (duo && !duo->isArchived())
            out.push_back(user);
    }
    return out;
}

DuoService::UserList DuoService::getBlockedContactList() const
{
    // Archiving plays no part here, so a blocked user is listed even when the contact is archived.
    UserList out;
    for (const auto& user : Brim::userService().getCachedUsers()) {
        if (!user->_duos->items.empty() && user->blocking())
            out.push_back(user);
    }
    return out;
}

DuoService::DuoPtr DuoService::getCachedDuoById(const std::string& userId) const
{
    // Takes a user id, not a contact id, and finds only contacts whose identifier is of the
    // platform kind: "u9" matches "brimId_u9", while a contact reached as "email_..." is not
    // found. A duo without an identifier never matches.
    const std::string wanted = "brimId_" + userId;
    for (const auto& duo : getCachedDuos()) {
        if (duo->viaUserIdentifier() == wanted)
            return duo;
    }
    return nullptr;
}

// ---- suggested contacts ----

void DuoService::setSuggestedContactsCount(std::int32_t count)
{
    // An unchanged count is not announced, so callers may set it after each change to the list.
    if (count == _suggestedContactsCount)
        return;
    _suggestedContactsCount = count;
    updatedSuggestedContactsCount->dispatch(count);
}

bool DuoService::isUserSuggested(const UserPtr& user) const
{
    // Compares pointers, not ids, so a second object for the same user would not count as
    // suggested. A null user is never suggested.
    return user && std::find(_suggestedContacts.begin(), _suggestedContacts.end(), user) != _suggestedContacts.end();
}

DuoService::UserList DuoService::_processSuggestedContactsData(const Value& data)
{
    Store::ModelList models;
    if (data.isReferenceType() && data.hasOwn("suggested") && !data.get("suggested").isReferenceType())
        BrimLogger::warn("DuoService", "skipped \"suggested\": neither an object nor a list");
    else
        Store::processMultipleModelsWithData(
            data, "suggested",
            [](const Value& entry) -> BrimModelPtr { return Brim::userService().processUserData(entry, false); },
            &models);
    UserList users;
    for (const auto& model : models)
        if (auto user = std::dynamic_pointer_cast<BrimUser>(model))
            users.push_back(user);
    // Brings the kept list in line with the reply without reordering: users no longer named go,
    // the others keep their place and new ones are appended. With [a, b] held and [b, c] received,
    // a is erased, c is appended and the list is [b, c]. The size is still 2, so listeners to the
    // list are told, while the count signal stays silent.
    const std::size_t before = _suggestedContacts.size();
    std::erase_if(
        _suggestedContacts, [&](const UserPtr& u) { return std::find(users.begin(), users.end(), u) == users.end(); });
    bool changed = _suggestedContacts.size() != before;
    for (const auto& user : users) {
        if (!isUserSuggested(user)) {
            _suggestedContacts.push_back(user);
            changed = true;
        }
    }
    if (changed) {
        updatedSuggestedContacts->dispatch(_suggestedContacts);
        setSuggestedContactsCount(static_cast<std::int32_t>(_suggestedContacts.size()));
    }
    // Runs even when the list did not change, since the user entries were processed with dispatch
    // off and may have left signals waiting.
    Brim::signalQueue().releaseSignalDispatchQueue();
    return _suggestedContacts;
}

brimble::FuturePtr<DuoService::UserList> DuoService::fetchSuggestedContacts()
{
    // A reply that arrives after the service is gone gives an empty list and touches nothing.
    std::weak_ptr<DuoService*> alive = _self;
    brimble::FuturePtr<Value> request = BrimSDKRequest::call("/contact/suggestion/list", Value::null(), "POST", 0);
    return request->map([alive](const Value& reply) {
        auto self = alive.lock();
        return self ? (*self)->_processSuggestedContactsData(reply) : UserList {};
    });
}

brimble::FuturePtr<Value> DuoService::ignoreSuggestedContact(const UserPtr& user)
{
    // This also turns away a null user, so the id can be read below without a check.
    if (!isUserSuggested(user))
        return brimble::Future<Value>::failed(brimble::Failure(Value(std::string("NOT_A_SUGGESTED_CONTACT"))));
    if (user->id().empty())
        return brimble::Future<Value>::failed(invalidInput());
    std::weak_ptr<DuoService*> alive = _self;
    const std::string path = "/contact/suggestion/" + rt::encodeURIComponent(user->id()) + "/delete";
    brimble::FuturePtr<Value> request = BrimSDKRequest::call(path, Value::null(), "POST", 0);
    // The list is not edited ahead of the reply: the server answers with the suggestions that
    // remain, and the user drops out when those are processed.
    return request->onSuccess([alive](const Value& reply) {
        if (auto self = alive.lock())
            (*self)->_processSuggestedContactsData(reply);
    });
}

void DuoService::removeSuggestedContact(const UserPtr& user)
{
    // Changes the local list only; nothing is sent to the server.
    auto it = std::find(_suggestedContacts.begin(), _suggestedContacts.end(), user);
    if (!user || it == _suggestedContacts.end())
        return;
    _suggestedContacts.erase(it);
    setSuggestedContactsCount(static_cast<std::int32_t>(_suggestedContacts.size()));
    // Listeners get a copy, so one that changes the service's list in response does not alter what
    // the others receive.
    updatedSuggestedContacts->dispatch(UserList(_suggestedContacts));
}

void DuoService::onLoggedOut()
{
    // The count follows the size of the list, so zero means there is nothing to clear and nobody
    // to tell.
    if (_suggestedContactsCount <= 0)
        return;
    // Listeners showing the count or the list learn that both are gone with the account.
    _suggestedContacts.clear();
    // The list is already empty when the count goes out, so a listener that asks for suggestions
    // at that moment finds none.
    setSuggestedContactsCount(0);
    updatedSuggestedContacts->dispatch(UserList {});
}

void DuoService::resetForTesting()
{
    ServiceSingleton<DuoService>::reset();
}

} // namespace brim
