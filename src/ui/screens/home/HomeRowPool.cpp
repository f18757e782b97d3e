/*
 * Keeps list rows for reuse and tracks what each shown row holds for its game. take() hands out an
 * idle row or makes one, subscriptions() and keepPicture() open an entry for the row on demand,
 * and clear() or give() sheds that entry again. Entries are keyed by raw address but carry a weak
 * pointer, which tells a living row from a dead one whose address may be used again.
 */
#include "ui/screens/home/HomeRowPool.h"

#include "art/Symbol.h"
#include "art/SymbolLibrary.h"
#include "art/SymbolManifest.h"
#include "art/widgets/PvpListElement.h"
#include "runtime/display/MovieClip.h"

namespace brimble {

namespace {

bool isProfilePictureClip(const std::shared_ptr<rt::DisplayObject>& object)
{
    auto* art = dynamic_cast<Symbol*>(object.get());
    return art && art->manifest() && art->manifest()->name == "ProfilePictureClip";
}

} // namespace

std::shared_ptr<PvpListElement> HomeRowPool::take()
{
    // Rows destroyed without being given back leave entries behind; they are swept here, so the
    // map does not grow with them.
    std::erase_if(_shown, [](const auto& entry) { return entry.second.row.expired(); });
    if (_idle.empty())
        return SymbolLibrary::instance().createAs<PvpListElement>("PvpListElement");
    // The row given back last is taken first.
    auto row = std::move(_idle.back());
    _idle.pop_back();
    return row;
}

void HomeRowPool::give(const std::shared_ptr<PvpListElement>& row)
{
    if (!row)
        return;
    clear(row);
    _idle.push_back(row);
}

HomeRowPool::Shown* HomeRowPool::find(const PvpListElement* row)
{
    auto found = _shown.find(row);
    if (found == _shown.end())
        return nullptr;
    // A row that went away left its entry: a new row made at its address starts without it.
    if (found->second.row.expired()) {
        _shown.erase(found);
        return nullptr;
    }
    return &found->second;
}

HomeRowPool::Shown& HomeRowPool::shown(const std::shared_ptr<PvpListElement>& row)
{
    if (Shown* entry = find(row.get()))
        return *entry;
    Shown& entry = _shown[row.get()];
    entry.row = row;
    return entry;
}

Subscriptions& HomeRowPool::subscriptions(const std::shared_ptr<PvpListElement>& row)
{
    return shown(row).subscriptions;
}

void HomeRowPool::keepPicture(
    const std::shared_ptr<PvpListElement>& row, const std::shared_ptr<rt::MovieClip>& picture, std::string key)
{
    Shown& entry = shown(row);
    entry.picture = picture;
    entry.pictureKey = std::move(key);
}

bool HomeRowPool::holdsPicture(const PvpListElement& row)
{
    const Shown* entry = find(&row);
    if (!entry)
        return false;
    auto picture = entry->picture.lock();
    // The picture may have been destroyed or moved to another parent since it was kept; either way
    // the row no longer holds it.
    return picture && picture->parent().get() == &row;
}

std::shared_ptr<rt::MovieClip> HomeRowPool::clear(
    const std::shared_ptr<PvpListElement>& row, const std::string& keepPictureOf)
{
    Shown* entry = find(row.get());
    std::shared_ptr<rt::MovieClip> kept;
    // An empty key never matches, or a row whose picture was kept under no key would hold on to it
    // when cleared for nobody.
    if (entry && !keepPictureOf.empty() && entry->pictureKey == keepPictureOf) {
        kept = entry->picture.lock();
        if (kept && kept->parent() != row)
            kept = nullptr;
    }
    // Counts down because removing a child shifts those after it: going up, the child following a
    // removed one would be skipped.
    for (int i = row->numChildren() - 1; i >= 0; --i)
        if (auto child = row->getChildAt(i); child != kept && isProfilePictureClip(child))
            row->removeChildAt(i);
    row->gotoAndStop(1);
    row->setVisible(true);
    if (entry) {
        // Released before the entry goes, so that nothing the row heard outlives its game.
        entry->subscriptions.release();
        _shown.erase(row.get());
    }
    return kept;
}

} // namespace brimble
