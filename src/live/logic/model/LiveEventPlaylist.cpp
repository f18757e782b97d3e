/*
 * Registers a playlist's id and title with reflection under their underscored names.
 */
#include "live/logic/model/LiveEventPlaylist.h"

namespace brimble {

RT_REFLECT(LiveEventPlaylist, "com.corvane.games.brimble.live.logic.model::LiveEventPlaylist", rt::ScriptObject)
{
    RT_FIELD(_id);
    RT_FIELD(_title);
}

} // namespace brimble
