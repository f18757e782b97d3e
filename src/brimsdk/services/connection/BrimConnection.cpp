/*
 * Registers the connection's fields for reflection, keeps its game records in a typed runtime
 * array and, on removal, takes the dependents down before the model itself: the chat first, then
 * the games, then the base class.
 */
#include "brimsdk/services/connection/BrimConnection.h"

#include "brimsdk/core/ModelVectors.h"
#include "brimsdk/services/chat/BrimChat.h"

namespace brim {

RT_REFLECT(BrimConnection, "com.corvane.brimsdk.models::BrimConnection", BrimModel)
{
    RT_FIELD(_chat).internal();
    RT_FIELD(_games).internal().type(rt::vectorTypeName("com.corvane.brimsdk.models::BrimMultiplayerGame"));
    RT_FIELD(_isArchived).internal();
    c.accessor("chat", &BrimConnection::chat);
    c.accessor("isArchived", &BrimConnection::isArchived);
}

BrimConnection::BrimConnection(std::string identity)
    : BrimModel(std::move(identity))
    , _games(ModelVectors::of("com.corvane.brimsdk.models::BrimMultiplayerGame"))
{
}

std::vector<BrimModelPtr> BrimConnection::games() const
{
    // Entries that do not convert to a model are left out, so the result can be shorter than
    // _games; a null array gives an empty list.
    std::vector<BrimModelPtr> out;
    if (!_games)
        return out;
    for (const auto& item : _games->items) {
        if (auto game = BrimModel::fromValue(item))
            out.push_back(game);
    }
    return out;
}

BrimModelPtr BrimConnection::remove()
{
    if (_chat)
        _chat->remove();
    // A game's removal takes it out of this list: walk a copy.
    for (const auto& game : games())
        game->remove();
    return BrimModel::remove();
}

} // namespace brim
