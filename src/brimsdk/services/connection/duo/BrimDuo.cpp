/*
 * Works out the other user's email, phone number or facebook id from the prefix of the identifier
 * on first read and keeps it in mutable members until the checks are cleared. On removal the duo
 * leaves its user's list before the connection goes.
 */
#include "brimsdk/services/connection/duo/BrimDuo.h"

#include "brimsdk/core/BrimUser.h"
#include "brimsdk/core/Store.h"

namespace brim {

RT_REFLECT(BrimDuo, "com.corvane.brimsdk.models::BrimDuo", BrimConnection)
{
    RT_FIELD(_contactState).internal();
    RT_FIELD(_viaMeIdentifier).internal();
    RT_FIELD(_viaUserIdentifier).internal();
    RT_FIELD(_user).internal();
    RT_FIELD(_email).internal();
    RT_FIELD(_emailChecked).internal();
    RT_FIELD(_phoneNumber).internal();
    RT_FIELD(_phoneNumberChecked).internal();
    RT_FIELD(_facebookId).internal();
    RT_FIELD(_facebookIdChecked).internal();
    c.accessor("viaMeIdentifier", &BrimDuo::viaMeIdentifier);
    c.accessor("viaUserIdentifier", &BrimDuo::viaUserIdentifier);
    c.accessor("user", &BrimDuo::user);
    c.accessor("startedByOtherUser", &BrimDuo::startedByOtherUser);
    c.accessor("isBlocking", &BrimDuo::isBlocking);
    c.accessor("email", &BrimDuo::email);
    c.accessor("phoneNumber", &BrimDuo::phoneNumber);
    c.accessor("facebookID", &BrimDuo::facebookID);
}

BrimDuo::BrimDuo(std::string identity)
    : BrimConnection(std::move(identity))
{
}

const std::optional<std::string>& BrimDuo::readIdentifier(
    std::string_view prefix, std::optional<std::string>& value, bool& checked) const
{
    if (!checked) {
        // Set before the match is tried, so a miss is remembered as well. A prefix that does not
        // match leaves value untouched rather than emptying it.
        checked = true;
        if (_viaUserIdentifier && _viaUserIdentifier->starts_with(prefix))
            value = _viaUserIdentifier->substr(prefix.size());
    }
    return value;
}

const std::optional<std::string>& BrimDuo::email() const
{
    return readIdentifier("email_", _email, _emailChecked);
}

const std::optional<std::string>& BrimDuo::phoneNumber() const
{
    return readIdentifier("phoneNumber_", _phoneNumber, _phoneNumberChecked);
}

const std::optional<std::string>& BrimDuo::facebookID() const
{
    return readIdentifier("facebookId_", _facebookId, _facebookIdChecked);
}

void BrimDuo::clearIdentifierChecks()
{
    _emailChecked = false;
    _phoneNumberChecked = false;
    _facebookIdChecked = false;
}

BrimModelPtr BrimDuo::remove()
{
    // The user is held weakly; when it is gone there is no list to mend, and only the connection
    // is removed.
    if (auto user = _user.lock()) {
        // The remaining duos go into a fresh array that replaces the user's list. Its vector kind
        // and type are copied so that the new list stays typed like the old one.
        auto duos = rt::Array::create();
        duos->vectorKind = user->_duos->vectorKind;
        duos->vectorType = user->_duos->vectorType;
        for (const auto& duo : user->duos()) {
            if (duo.get() != this)
                duos->push(rt::Value(duo));
        }
        user->changeIterableProperty("_duos", rt::Value(duos), true);
        Store::instance().updateModel(user, false, true);
    }
    return BrimConnection::remove();
}

} // namespace brim
