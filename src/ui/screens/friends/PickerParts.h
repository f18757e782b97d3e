#pragma once

#include "async/DynamicPool.h"
#include "runtime/geom/Rectangle.h"
#include "runtime/values/Value.h"
#include "ui/UIUtils.h"
#include "ui/generic/Subscriptions.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class DisplayObject;
class MovieClip;
class TextField;
} // namespace rt

namespace brimble {

class FriendPictures;
class ScrollList;
class ScrollListEvent;

// What the friend and contact pickers share in reading their art: pools of rows made from one
// symbol, the design scale, and the strip of chosen people's thumbnails.
class PickerParts {
public:
    using Obj = std::shared_ptr<rt::DisplayObject>;
    using Pool = std::shared_ptr<DynamicPool<Obj>>;

    static constexpr std::uint32_t STAGE_COLOR = 0xE8F0F4;

    PickerParts() = delete;

    // The 26 groups "A" to "Z".
    static rt::Value letterGroups();

    // A tap on an entry of a multiple choice: the same record is unticked; another record of the
    // same id (the same person on the other list) is refused; past `limit` the too-many popup shows;
    // otherwise the entry is ticked. The row's check box follows.
    enum class Choice { Removed, Refused, Limited, Added };
    static Choice toggle(std::vector<rt::Value>& selected, const rt::Value& entry, const Obj& row, int limit);
    static void showTooManyPopup(int limit);

    // Moves a clip part's playhead; nothing when the part is not a clip.
    static void gotoFrame(const Obj& target, int frame);
    static void gotoLabel(const Obj& target, std::string_view label);
    static int frameOf(const Obj& target);
    static Obj symbol(std::string_view className);
    // The symbol class a display object was built from; empty for anything else.
    static std::string symbolName(const Obj& object);
    // A pool of rows of one symbol; `reset` runs on every row given back.
    static Pool pool(std::string className, std::function<void(Obj&)> reset = nullptr);
    // stageWidth / DEFAULT_WIDTH.
    static double scale();
    static void setScale(const Obj& target, double s);
    // The entries of an array value, nothing for anything else.
    static std::vector<rt::Value> entriesOf(const rt::Value& array);
    static bool containsSame(const std::vector<rt::Value>& list, const rt::Value& entry);
};

// The strip of the chosen people under a picker's header: the `SelectedContacts` symbol with its
// count, its hint and a horizontal list of `FriendThumb` thumbnails whose pictures follow the
// chosen records. A tap on a thumbnail reports its entry.
class SelectionStrip {
public:
    using Obj = PickerParts::Obj;
    using LoadPicture = std::function<void(const rt::Value& entry, const Obj& holder, UIUtils::PictureCallback done)>;

    SelectionStrip(std::shared_ptr<FriendPictures> pictures, LoadPicture loadPicture, std::string hintKey);
    ~SelectionStrip();

    // The symbol, scaled; once per screen.
    void build(double scale);
    // The thumbnails' list, inside the symbol's picture container; again after every dispose.
    void buildList(std::function<void(const rt::Value& entry)> onTap);
    void dispose();
    // Count, frame, hint and thumbnails for the chosen entries.
    void refresh(const std::vector<rt::Value>& selected);

    const Obj& thumbs() const { return _thumbs; }
    const std::shared_ptr<ScrollList>& thumbsList() const { return _thumbsList; }
    const PickerParts::Pool& thumbPool() const { return _thumbPool; }

private:
    rt::Rectangle getThumbBounds();
    Obj initThumb(const rt::Value& thumbData);
    void disposeThumb(const Obj& thumb);
    void onThumbClicked(ScrollListEvent& event);

    std::shared_ptr<FriendPictures> _pictures;
    LoadPicture _loadPicture;
    std::string _hintKey;
    Obj _thumbs;
    PickerParts::Pool _thumbPool;
    std::shared_ptr<ScrollList> _thumbsList;
    std::function<void(const rt::Value&)> _onTap;
    std::optional<rt::Rectangle> _cacheThumbBounds;
    // The list's tap until dispose; the strip is no display object, so its list's row callbacks
    // find it gone by the lifetime. Declared last, to go first.
    Subscriptions _subscriptions;
};

} // namespace brimble
