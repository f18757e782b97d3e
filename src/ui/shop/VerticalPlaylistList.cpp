/*
 * Lays playlists out three to a row and gives display cells only to the rows that overlap the
 * stage. init() turns the list into row records with positions and playlists but no cells;
 * onUpdate() then compares each row with the stage, taking cells from the PlaylistListItem pool or
 * pushing them back. The chosen view and profile are kept, so cells taken later while scrolling
 * get the same view as those already on screen. Rows must be dropped through cleanUpRows(), which
 * returns their cells to the pool first.
 */
#include "ui/shop/VerticalPlaylistList.h"

#include "logic/vo/Genre.h"
#include "logic/vo/Playlist.h"
#include "logic/vo/ProfileDetails.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/Event.h"
#include "ui/UIUtils.h"
#include "ui/shop/PlaylistListItem.h"

namespace brimble {

std::shared_ptr<VerticalPlaylistList> VerticalPlaylistList::create(std::shared_ptr<const PlaylistList> list, bool pick)
{
    return std::shared_ptr<VerticalPlaylistList>(new VerticalPlaylistList(std::move(list), pick));
}

void VerticalPlaylistList::onFirstArrival()
{
    // The rows follow the scrolling for the first stay alone, as they always have.
    _subscriptions.listen(*this, rt::Event::ENTER_FRAME, [this] { onUpdate(); });
    init();
}

void VerticalPlaylistList::updateList(std::shared_ptr<const PlaylistList> list)
{
    // The new rows get their cells at the next onUpdate(), not here.
    _playlists = std::move(list);
    init();
}

void VerticalPlaylistList::init()
{
    // Cells go back to the pool while the rows still point at them; removeChildren() then takes
    // them off the display.
    cleanUpRows();
    removeChildren();
    addChild(_bgContainer);
    auto probe = PlaylistListItem::take();
    const double itemHeight = probe->height();
    PlaylistListItem::push(probe);

    const std::size_t n = _playlists ? _playlists->size() : 0;
    // Seven playlists give rows at 0, 298 and 596; the last has one playlist and two empty slots.
    // A null list gives no rows.
    for (std::size_t i = 0; i < n; i += 3) {
        PlaylistRowDefinition row;
        row.top.y = ROW_PITCH * static_cast<double>(_rows.size());
        row.bottom.y = row.top.y + itemHeight;
        for (std::size_t k = 0; k < 3; ++k)
            if (i + k < n)
                row.playlists[k] = (*_playlists)[i + k];
        _rows.push_back(std::move(row));
    }
    // One pitch more than the rows take: three rows give 4 * 298 = 1192.
    _contentHeight = (static_cast<double>(_rows.size()) + 1) * ROW_PITCH;
    _bgContainer->graphics().clear();
    _bgContainer->graphics().beginFill(0xFFFFFF, 0.001);
    _bgContainer->graphics().drawRect(0, 0, UIUtils::DEFAULT_WIDTH, _contentHeight);
    _bgContainer->graphics().endFill();
}

void VerticalPlaylistList::onUpdate()
{
    if (!stage())
        return;
    const double height = UIUtils::stageHeight;
    for (auto& row : _rows) {
        const double top = localToGlobal(row.top).y;
        const double bottom = localToGlobal(row.bottom).y;
        const bool visible = bottom > 0 && top < height;
        if (visible) {
            bool missing = false;
            for (std::size_t k = 0; k < 3; ++k)
                missing = missing || (row.playlists[k] && !row.visuals[k]);
            // A visible row that already has its cells is left alone, so a still view takes
            // nothing from the pool.
            if (!missing)
                continue;
            for (std::size_t k = 0; k < 3; ++k) {
                if (!row.playlists[k])
                    continue;
                auto item = PlaylistListItem::take();
                row.visuals[k] = item;
                item->init(row.playlists[k], _pickPlaylist);
                item->activate();
                if (_profileDetails)
                    applyView(item);
                item->setX(FIRST_X + X_STEP * static_cast<double>(k));
                item->setY(row.top.y);
                addChild(item);
            }
        } else {
            for (auto& visual : row.visuals) {
                if (!visual)
                    continue;
                UIUtils::removeFromParent(visual);
                PlaylistListItem::push(visual);
                // The emptied slot is what makes the row count as missing cells when it scrolls
                // back.
                visual = nullptr;
            }
        }
    }
}

void VerticalPlaylistList::applyView(const std::shared_ptr<PlaylistListItem>& item) const
{
    // Empty slots reach this from the two view switches. Further down, a playlist the profile
    // lacks leaves its cell unchanged.
    if (!item || !_profileDetails)
        return;
    auto genre = _profileDetails->getPlaylistById(item->getId());
    if (!genre)
        return;
    if (_viewType == SENT)
        item->goToSentView(genre->getSentNumber());
    else
        item->goToMasteredView(genre->getXp(), genre->isActivated());
}

void VerticalPlaylistList::goToMasteredView(const std::shared_ptr<ProfileDetails>& details)
{
    _viewType = MASTERED;
    _profileDetails = details;
    for (const auto& row : _rows)
        for (const auto& visual : row.visuals)
            applyView(visual);
}

void VerticalPlaylistList::goToSentView(const std::shared_ptr<ProfileDetails>& details)
{
    _viewType = SENT;
    _profileDetails = details;
    for (const auto& row : _rows)
        for (const auto& visual : row.visuals)
            applyView(visual);
}

void VerticalPlaylistList::cleanUpRows()
{
    for (auto& row : _rows)
        for (auto& visual : row.visuals) {
            if (visual)
                PlaylistListItem::push(visual);
            visual = nullptr;
        }
    _rows.clear();
}

void VerticalPlaylistList::onLeave()
{
    cleanUpRows();
}

} // namespace brimble
