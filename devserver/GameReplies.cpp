#include "GameReplies.h"

#include "Router.h"

namespace devserver {

void describeGameReplies(Router& routes)
{
    using K = ReplyMember::Kind;
    // The client drops a pack without its text id, numeric price and amount; `count` and `id`
    // travel too, and it reads neither.
    routes.describeReply("POST", "/user/powerup/get",
        {
            {"powerupList", K::List},
            {"powerupList[].productId", K::Text},
            {"powerupList[].price", K::Number},
            {"powerupList[].amount", K::Number},
            // The sheet over a quiz leaves out a pack with the mark, whatever its value.
            {"powerupList[].hideInPopUp", K::Any, true},
        });
}

} // namespace devserver
