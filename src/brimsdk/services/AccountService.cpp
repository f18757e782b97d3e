#include "brimsdk/services/AccountService.h"

#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/core/Store.h"
#include "brimsdk/datastore/StorageManager.h"

namespace brim {

namespace {
constexpr std::string_view ME_DATA_FILE = "brimMyUserData.amf";
}

AccountService::AccountService(TrackingService& trackingService)
    : _trackingService(trackingService)
{
}

std::shared_ptr<BrimMe> AccountService::loadMeData()
{
    rt::Value meData = Brim::storage().loadObject(ME_DATA_FILE);
    if (!meData.isReferenceType())
        return nullptr;
    return processMeData(meData, false);
}

std::shared_ptr<BrimMe> AccountService::processMeData(const rt::Value& meData, bool dispatch)
{
    rt::Value userId = meData.isReferenceType() ? meData.get("userId") : rt::Value();
    if (!userId.toBoolean())
        return nullptr;
    Store& store = Brim::store();
    std::string id = userId.toString();
    auto me = store.getModel<BrimMe>(id);
    if (!me)
        me = std::make_shared<BrimMe>(id);
    rt::Value token = meData.get("authToken");
    if (!token.isNullish()) {
        auto account = me->account() ? me->account() : std::make_shared<BrimAccount>(id);
        account->setAuthToken(token.toString());
        me->setAccount(account);
    }
    return std::dynamic_pointer_cast<BrimMe>(store.updateModel(me, dispatch));
}

void AccountService::purgeMeData()
{
    Brim::storage().remove(ME_DATA_FILE);
}

} // namespace brim
