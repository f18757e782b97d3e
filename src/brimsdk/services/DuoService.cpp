/*
 * Turns contact objects into BrimDuo models of the shared store and keeps the number of suggested
 * contacts. A contact is looked up by id, or created and stored, and then only the members present
 * in the data are written, so partial data leaves the rest alone. The models live in the store,
 * not here.
 */
#include "brimsdk/services/DuoService.h"

#include "brimsdk/services/connection/duo/BrimDuo.h"
#include "brimsdk/core/Store.h"
#include "brimsdk/services/ServiceSingleton.h"

namespace brim {

DuoService& DuoService::instance()
{
    return ServiceSingleton<DuoService>::instance();
}

DuoService::DuoService()
{
    ServiceSingleton<DuoService>::claim("ContactService is a singleton, use .instance");
}

std::shared_ptr<BrimDuo> DuoService::processDuoData(const rt::Value& contactData, bool dispatch)
{
    if (!contactData.isObject())
        return nullptr;
    // "contactId" wins whenever it is present, even when null; "id" is read only in its absence.
    rt::Value id = contactData.hasOwn("contactId") ? contactData.get("contactId") : contactData.get("id");
    if (id.isNullish())
        return nullptr;
    Store& store = Store::instance();
    auto duo = store.getModel<BrimDuo>(id.toString());
    if (!duo) {
        duo = std::make_shared<BrimDuo>(id.toString());
        store.updateModel(duo, false, true);
    }
    // The checks are cleared only when the identifier really changed, and before the loop below,
    // whose "Checked" marks would otherwise be lost.
    if (contactData.hasOwn("viaUserIdentifier") && duo->changeProperty("_viaUserIdentifier", contactData.get("viaUserIdentifier")))
        duo->clearIdentifierChecks();
    if (contactData.hasOwn("viaMeIdentifier"))
        duo->changeProperty("_viaMeIdentifier", contactData.get("viaMeIdentifier"));
    // "contactState" takes precedence; "isBlocking" is turned into a state only without it.
    if (contactData.hasOwn("contactState"))
        duo->changeProperty("_contactState", contactData.get("contactState"));
    else if (contactData.hasOwn("isBlocking"))
        duo->changeProperty("_contactState",
            rt::Value(std::string(contactData.get("isBlocking").toBoolean() ? BrimDuo::CONTACT_STATE_BLOCKING : BrimDuo::CONTACT_STATE_LIVE)));
    // Values the data names outright stand for what the identifier would tell.
    static constexpr std::pair<const char*, const char*> KNOWN[] = {
        {"email", "_email"}, {"phoneNumber", "_phoneNumber"}, {"facebookId", "_facebookId"}};
    for (const auto& [member, field] : KNOWN) {
        if (!contactData.hasOwn(member))
            continue;
        duo->changeProperty(field, contactData.get(member));
        duo->changeProperty(std::string(field) + "Checked", rt::Value(true));
    }
    store.updateModel(duo, dispatch, true);
    return duo;
}

void DuoService::deleteDuo(const std::string& id)
{
    Store::instance().removeModelById(BrimDuo::staticClassInfo(), id);
}

void DuoService::setSuggestedContactsCount(int count)
{
    _suggestedContactsCount = count;
    updatedSuggestedContactsCount->dispatch();
}

void DuoService::resetForTesting()
{
    ServiceSingleton<DuoService>::reset();
}

} // namespace brim
