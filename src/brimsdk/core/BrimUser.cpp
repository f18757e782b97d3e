/*
 * Derives a user's relation to the signed-in player from the user's duos. defaultDuo() chooses one
 * entry of the _duos vector, and chat() and blocking() answer through that choice, so they give
 * null and false when no duo qualifies. The reflection block exposes the stored fields as internal
 * and the derived answers as accessors.
 */
#include "brimsdk/core/BrimUser.h"

#include "brimsdk/core/BrimProfile.h"
#include "brimsdk/core/ModelVectors.h"
#include "brimsdk/services/chat/BrimChat.h"
#include "brimsdk/services/connection/duo/BrimDuo.h"

namespace brim {

namespace {

bool isPlatformId(const std::optional<std::string>& identifier)
{
    return identifier && identifier->starts_with("brimId_");
}

} // namespace

BrimUser::BrimUser(std::string identity)
    : BrimModel(std::move(identity))
    , _duos(ModelVectors::of("com.corvane.brimsdk.models::BrimDuo"))
{
}

bool BrimUser::isBrimUserCreated() const
{
    return !_id.starts_with("pending_");
}

std::vector<std::shared_ptr<BrimDuo>> BrimUser::duos() const
{
    std::vector<std::shared_ptr<BrimDuo>> out;
    if (!_duos)
        return out;
    for (const auto& item : _duos->items) {
        // Items that are not a BrimDuo are left out, so callers need not check for null.
        if (auto duo = item.as<BrimDuo>())
            out.push_back(duo);
    }
    return out;
}

std::shared_ptr<BrimDuo> BrimUser::defaultDuo() const
{
    for (const auto& duo : duos()) {
        // An identifier without the brimId_ prefix fails its side. A missing one passes on the
        // player's side, but on this side only for a created user: "pending_7" with no identifier
        // gives false and the duo is skipped.
        bool userSide = isPlatformId(duo->viaUserIdentifier()) || (!duo->viaUserIdentifier() && isBrimUserCreated());
        bool meSide = isPlatformId(duo->viaMeIdentifier()) || !duo->viaMeIdentifier();
        if (userSide && meSide)
            return duo;
    }
    return nullptr;
}

std::shared_ptr<BrimChat> BrimUser::chat() const
{
    auto duo = defaultDuo();
    return duo ? duo->chat() : nullptr;
}

bool BrimUser::blocking() const
{
    auto duo = defaultDuo();
    return duo && duo->isBlocking();
}

RT_REFLECT(BrimUser, "com.corvane.brimsdk.models::BrimUser", BrimModel)
{
    RT_FIELD(_profile).internal();
    RT_FIELD(_hasVip).internal();
    RT_FIELD(_duos).internal().type(rt::vectorTypeName("com.corvane.brimsdk.models::BrimDuo"));
    RT_FIELD(deleted);
    c.accessor("isBrimUserCreated", &BrimUser::isBrimUserCreated);
    c.accessor("profile", &BrimUser::profile);
    c.accessor("chat", &BrimUser::chat);
    c.accessor("defaultDuo", &BrimUser::defaultDuo);
    c.accessor("blocking", &BrimUser::blocking);
}

} // namespace brim
