#include "brimsdk/services/DuoService.h"

#include "brimsdk/core/BrimDuo.h"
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
    rt::Value id = contactData.hasOwn("contactId") ? contactData.get("contactId") : contactData.get("id");
    if (id.isNullish())
        return nullptr;
    Store& store = Store::instance();
    auto duo = store.getModel<BrimDuo>(id.toString());
    if (!duo) {
        duo = std::make_shared<BrimDuo>(id.toString());
        store.updateModel(duo, false, true);
    }
    static constexpr std::pair<const char*, const char*> MEMBERS[] = {{"viaUserIdentifier", "_viaUserIdentifier"},
        {"viaMeIdentifier", "_viaMeIdentifier"}, {"isBlocking", "_isBlocking"}, {"email", "_email"},
        {"phoneNumber", "_phoneNumber"}, {"facebookId", "_facebookID"}};
    for (const auto& [member, field] : MEMBERS) {
        if (contactData.hasOwn(member))
            duo->changeProperty(field, contactData.get(member));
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
