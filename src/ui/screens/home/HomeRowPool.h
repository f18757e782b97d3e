#pragma once

#include "ui/generic/Subscriptions.h"

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace rt {
class MovieClip;
}

namespace brimble {

class PvpListElement;

// The home screen's game rows: made from the art once and shown game after game, since making a
// row and putting it on the stage costs far more than showing another game in it. While a row shows
// a game it holds that game's listeners and the picture it shows; both are shed as the row is
// cleared or comes back, so the next game starts from the row's drawn look.
class HomeRowPool {
public:
    HomeRowPool() = default;
    HomeRowPool(const HomeRowPool&) = delete;
    HomeRowPool& operator=(const HomeRowPool&) = delete;

    // A row given back earlier, else a new one from the art (null when the art lacks it).
    std::shared_ptr<PvpListElement> take();
    // The row comes back, cleared, to be taken again. A null row is ignored.
    void give(const std::shared_ptr<PvpListElement>& row);
    // The rows waiting to be taken.
    std::size_t size() const { return _idle.size(); }
    // Forgets the rows waiting to be taken.
    void dropIdle() { _idle.clear(); }

    // What the row listens to while it shows its game.
    Subscriptions& subscriptions(const std::shared_ptr<PvpListElement>& row);
    // The picture the row shows and whom it shows them as (`key`).
    void keepPicture(
        const std::shared_ptr<PvpListElement>& row, const std::shared_ptr<rt::MovieClip>& picture, std::string key);
    // Whether the row still holds the picture it keeps.
    bool holdsPicture(const PvpListElement& row);
    // Sheds what the row took on while it showed a game: its pictures, its playhead, its listeners,
    // the visibility the viewport gave it. The picture stays when it is the row's own child kept
    // under `keepPictureOf` (making one costs more than the rest of the row); it is handed back.
    std::shared_ptr<rt::MovieClip> clear(
        const std::shared_ptr<PvpListElement>& row, const std::string& keepPictureOf = {});

private:
    struct Shown {
        std::weak_ptr<PvpListElement> row;
        Subscriptions subscriptions;
        std::weak_ptr<rt::MovieClip> picture;
        std::string pictureKey;
    };
    Shown* find(const PvpListElement* row);
    Shown& shown(const std::shared_ptr<PvpListElement>& row);

    std::vector<std::shared_ptr<PvpListElement>> _idle;
    // One a row showing a game, until the row is cleared or comes back; found by the row's address,
    // since a relayout of the whole list asks for every row's entry several times.
    std::unordered_map<const PvpListElement*, Shown> _shown;
};

} // namespace brimble
