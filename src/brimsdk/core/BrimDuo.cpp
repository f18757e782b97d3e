/*
 * Registers the contact's fields for reflection under their underscored names, each with a read
 * accessor under the plain name, so a new field needs both lines here to be reachable both ways.
 */
#include "brimsdk/core/BrimDuo.h"

namespace brim {

RT_REFLECT(BrimDuo, "com.corvane.brimsdk.models::BrimDuo", BrimModel)
{
    RT_FIELD(_viaUserIdentifier).internal();
    RT_FIELD(_viaMeIdentifier).internal();
    RT_FIELD(_isBlocking).internal();
    RT_FIELD(_chat).internal();
    RT_FIELD(_email).internal();
    RT_FIELD(_phoneNumber).internal();
    RT_FIELD(_facebookID).internal();
    c.accessor("viaUserIdentifier", &BrimDuo::viaUserIdentifier);
    c.accessor("viaMeIdentifier", &BrimDuo::viaMeIdentifier);
    c.accessor("isBlocking", &BrimDuo::isBlocking);
    c.accessor("chat", &BrimDuo::chat);
    c.accessor("email", &BrimDuo::email);
    c.accessor("phoneNumber", &BrimDuo::phoneNumber);
    c.accessor("facebookID", &BrimDuo::facebookID);
}

} // namespace brim
