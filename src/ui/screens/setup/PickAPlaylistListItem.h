#pragma once

#include "runtime/display/Sprite.h"

#include <memory>

namespace brimble {

class BaseGenreButton;
class Genre;

// One offered playlist of the playlist picker: its name, mastery stars and cover.
class PickAPlaylistListItem : public rt::Sprite {
public:
    static std::shared_ptr<PickAPlaylistListItem> create(const std::shared_ptr<Genre>& genre);

    const std::shared_ptr<Genre>& genre() const { return _genre; }
    const std::shared_ptr<BaseGenreButton>& item() const { return _item; }

private:
    explicit PickAPlaylistListItem(std::shared_ptr<Genre> genre);
    void build();

    std::shared_ptr<Genre> _genre;
    std::shared_ptr<BaseGenreButton> _item;
};

} // namespace brimble
