/*
 * Makes the guest mark, the account and the VIP record reachable by name and through accessors,
 * and adds three names to the user's fields kept out of the database.
 */
#include "brimsdk/core/BrimMe.h"

namespace brim {

std::set<std::string> BrimMe::doNotParse() const
{
    auto names = BrimUser::doNotParse();
    names.insert({"_hasVip", "_duos", "_suggested"});
    return names;
}

RT_REFLECT(BrimMe, "com.corvane.brimsdk.models::BrimMe", BrimUser)
{
    RT_FIELD(_isAnonymous).internal();
    RT_FIELD(_account).internal();
    RT_FIELD(_vip).internal();
    c.accessor("account", &BrimMe::account);
    c.accessor("vip", &BrimMe::vip);
    c.accessor("isAnonymous", &BrimMe::isAnonymous);
}

} // namespace brim
