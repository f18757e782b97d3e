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
    // The client takes an advertised playlist's id and name of any kind but null, as texts; the
    // picture and the covers are file names.
    routes.describeReply("POST", "/interstitial/playlists/",
        {
            {"playlists", K::List},
            {"playlists[].id", K::Text},
            {"playlists[].name", K::Text},
            {"playlists[].picUrl", K::Text},
            {"playlists[].albumPics", K::List},
            {"playlists[].albumPics[]", K::Text},
            {"playlists[].tracker", K::Text},
        });
    // A new release shows whatever it holds; `genreId` travels too, and the client does not read it.
    routes.describeReply("POST", "/interstitial/new-playlists/",
        {
            {"playlists", K::List},
            {"playlists[].genreName", K::Text},
            {"playlists[].artists", K::List},
            {"playlists[].artists[]", K::Text},
            {"playlists[].picUrl", K::Text},
        });
    // The client keeps a category with an id (a number would do too; this server sends texts),
    // takes its label per language when it is an object, and reads the children, null or a list,
    // as it reads the top's entries.
    routes.describeReply("GET", "/user/genre/categories",
        {
            {"categories", K::List},
            {"categories[].category.id", K::Text},
            {"categories[].category.label", K::Object},
            {"categories[].children", K::Any},
        });
}

} // namespace devserver
