/*
 * Places game rows as bare positions and gives a row object only to those that meet the stage.
 * Each build appends its places to one shared list, showNear then fills or empties them as the
 * view moves, and returnRows empties them all but keeps the positions for a later showNear.
 * Building the sections again needs clear first, or the old places stay in the list.
 */
#include "ui/screens/home/TurnSections.h"

#include "art/widgets/PvpListElement.h"
#include "core/translations/TranslationManager.h"
#include "logic/pvp/PvPStatus.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/TextField.h"
#include "runtime/values/Number.h"
#include "ui/UIUtils.h"
#include "ui/generic/Screen.h"
#include "ui/screens/home/HomeRowPool.h"
#include "ui/screens/home/PvpListScreenArt.h"

#include <algorithm>

namespace brimble {

using namespace pvplist;

namespace {

// The art's row is this much taller than the whole step the sections place rows by: the viewport
// test allows for it once a row.
constexpr double ROW_HEIGHT_REMAINDER = 0.5454545;

} // namespace

TurnSections::TurnSections(HomeRowPool& rows, ShowRow showRow)
    : _rows(rows)
    , _showRow(std::move(showRow))
{
}

std::shared_ptr<rt::Sprite> TurnSections::build(bool yours, const std::vector<std::shared_ptr<PvPStatus>>* games)
{
    auto section = rt::Sprite::create();
    auto heading = symbol("BestMatchPlaylistTop");
    auto band = rt::Shape::create();
    section->addChild(heading);
    section->addChild(band);
    // Measured from a pooled row that goes straight back, and cut to a whole number, so 72.5454545
    // would give 72. While the height is still 0, the next build measures again.
    if (_rowHeight == 0) {
        auto row = _rows.take();
        if (row && row->middleBg)
            _rowHeight = rt::toInt32(row->middleBg->height());
        _rows.give(row);
    }
    double y = heading->height();
    int count = 0;
    Place* last = nullptr;
    if (games) {
        for (const auto& entry : *games) {
            if (!entry || entry->getIsUserTurn() != yours)
                continue;
            auto place = std::make_unique<Place>();
            place->pvpStatus = entry;
            place->top = y;
            place->bottom = y + _rowHeight;
            place->section = section;
            // The raw pointer stays good as the vector grows, because each Place lives on the heap
            // and only its unique_ptr moves.
            last = place.get();
            _places.push_back(std::move(place));
            ++count;
            y += _rowHeight;
        }
    }
    if (last)
        last->isLast = true;
    else
        section->removeChild(heading);
    // The transparent band gives the section its full height while no row is shown. With no games
    // the heading goes, but y still holds the heading's height.
    band->graphics().beginFill(0, 0);
    band->graphics().drawRect(0, 0, 5, y);
    band->graphics().endFill();
    translate(
        Screen::requirePart<rt::TextField>(heading, "textfield"), yours ? "HEADING_YOUR_TURN" : "HEADING_THEIR_TURN");
    TranslationManager::setText(Screen::requirePart<rt::TextField>(heading, "gameText"), "HEADING_GAME_COUNT",
        rt::Value::object({{"value", count}}));
    return section;
}

int TurnSections::shownRowCount() const
{
    return static_cast<int>(
        std::count_if(_places.begin(), _places.end(), [](const auto& place) { return place->row != nullptr; }));
}

void TurnSections::showNear(double screenTop, double listTop, double scale, double stageHeight)
{
    // The remainder is summed over the places of all sections and shifts every place alike: 20
    // places add about 10.9 units before scaling.
    const double offset = screenTop + scale * (listTop + ROW_HEIGHT_REMAINDER * static_cast<double>(_places.size()));
    for (auto& place : _places) {
        const double sectionY = place->section->y();
        // Touching an edge counts as on screen. With offset 100, scale 0.5, a section at 0 and a
        // stage 800 high, a top of 1400 lands on 800 and shows, while 1402 lands on 801 and does
        // not.
        const bool onScreen = offset + scale * (place->bottom + sectionY) >= 0
            && offset + scale * (place->top + sectionY) <= stageHeight;
        if (onScreen && !place->row) {
            auto row = _showRow(place->pvpStatus);
            // A place that got no row stays empty, so the next call asks for one again.
            if (!row)
                continue;
            row->setY(place->top);
            row->bottomBg->setVisible(place->isLast);
            if (row->middleBg)
                row->middleBg->setVisible(!place->isLast);
            place->section->addChild(row);
            place->row = row;
        } else if (!onScreen && place->row) {
            UIUtils::removeFromParent(place->row);
            _rows.give(place->row);
            // Clearing the pointer keeps the row from being given back twice and lets the place
            // take a new one.
            place->row = nullptr;
        }
    }
}

void TurnSections::returnRows()
{
    for (auto& place : _places) {
        if (!place->row)
            continue;
        UIUtils::removeFromParent(place->row);
        _rows.give(place->row);
        place->row = nullptr;
    }
}

void TurnSections::clear()
{
    returnRows();
    _places.clear();
}

} // namespace brimble
