/*
 * Builds an account and registers it for reflection, where its members are known by name. Fields
 * are registered under their underscored names and read accessors under plain ones, so `_locale`
 * and `locale` lead to the same member. The token is registered like the other fields but also
 * named in the exclusion set, so the two places must agree on its spelling.
 */
#include "brimsdk/core/BrimAccount.h"

#include "brimsdk/core/ModelVectors.h"

namespace brim {

BrimAccount::BrimAccount(std::string identity)
    : BrimModel(std::move(identity))
    , _emails(ModelVectors::strings())
    , _phoneNumbers(ModelVectors::strings())
{
}

std::set<std::string> BrimAccount::doNotParse() const
{
    // Extends the base class's set, so its exclusions still hold; the added name is the registered
    // field's, underscore included, not the accessor's.
    auto names = BrimModel::doNotParse();
    names.insert("_authToken");
    return names;
}

RT_REFLECT(BrimAccount, "com.corvane.brimsdk.models::BrimAccount", BrimModel)
{
    // The C++ type says only rt::Array, so the element type has to be named here.
    RT_FIELD(_emails).internal().type(rt::vectorTypeName("String"));
    RT_FIELD(_phoneNumbers).internal().type(rt::vectorTypeName("String"));
    RT_FIELD(_authToken).internal();
    RT_FIELD(_locale).internal();
    RT_FIELD(_isNewAppUser).internal();
    RT_FIELD(_canEditUserName).internal();
    // The eight mail and notification flags from here to `_newVersionNotif` are registered as
    // fields only; no accessor is registered for them.
    RT_FIELD(_contactRequestEmail).internal();
    RT_FIELD(_contactRequestNotif).internal();
    RT_FIELD(_newFriendEmail).internal();
    RT_FIELD(_newFriendNotif).internal();
    RT_FIELD(_newGroupMessageNotif).internal();
    RT_FIELD(_newMessageNotif).internal();
    RT_FIELD(_newVersionEmail).internal();
    RT_FIELD(_newVersionNotif).internal();
    RT_FIELD(_hasPushEnabled).internal();
    RT_FIELD(_appearInSearch).internal();
    RT_FIELD(_showBirthdate).internal();
    RT_FIELD(_showGender).internal();
    RT_FIELD(_showLocation).internal();
    RT_FIELD(_showLastName).internal();
    c.accessor("isNewAppUser", &BrimAccount::isNewAppUser);
    c.accessor("emails", &BrimAccount::emails);
    c.accessor("phoneNumbers", &BrimAccount::phoneNumbers);
    c.accessor("canEditUserName", &BrimAccount::canEditUserName);
    c.accessor("locale", &BrimAccount::locale);
    c.accessor("showLocation", &BrimAccount::showLocation);
    c.accessor("showBirthdate", &BrimAccount::showBirthdate);
    c.accessor("showGender", &BrimAccount::showGender);
    c.accessor("appearInSearch", &BrimAccount::appearInSearch);
    c.accessor("showLastName", &BrimAccount::showLastName);
    c.accessor("hasPushEnabled", &BrimAccount::hasPushEnabled);
    c.accessor("authToken", &BrimAccount::authToken).internal();
}

} // namespace brim
