/*
 * Keeps the ordered child list in step with the children's parent links and announces the changes
 * as events. Additions of new children end in insert and removals in detach, which update list and
 * link, clear the cached bounds and dispatch. Handlers run in the middle of these operations and
 * may change the same tree, so positions and parents are checked again after a dispatch. Pure
 * reordering sends no events and clears no caches, since a union of bounds does not depend on
 * order.
 */
#include "runtime/display/DisplayObjectContainer.h"

#include "runtime/display/DisplayEvents.h"
#include "runtime/display/Stage.h"
#include "runtime/values/Error.h"

#include <algorithm>

namespace rt {

namespace {
constexpr const char* OutOfBounds = "Error #2006: The supplied index is out of bounds.";
constexpr const char* NotAChild = "Error #2025: The supplied DisplayObject must be a child of the caller.";

[[noreturn]] void outOfBounds()
{
    throw RangeError(OutOfBounds, 2006);
}
[[noreturn]] void notAChild()
{
    throw ArgumentError(NotAChild, 2025);
}

// Gathers the subtree with strong references, so handlers can later rearrange the lists or drop
// objects while the broadcast goes on.
void collect(const std::shared_ptr<DisplayObject>& o, std::vector<std::shared_ptr<DisplayObject>>& out)
{
    out.push_back(o);
    if (auto c = std::dynamic_pointer_cast<DisplayObjectContainer>(o)) {
        for (auto& k : c->children())
            collect(k, out);
    }
}
} // namespace

// A removal has to be broadcast before the parent link is cut, because objects that find no stage
// are skipped.
void broadcastStageEvent(const std::shared_ptr<DisplayObject>& top, bool added)
{
    std::vector<std::shared_ptr<DisplayObject>> all;
    collect(top, all);
    for (auto& o : all) {
        // A handler may have moved part of the tree in the meantime.
        if (!o->stage())
            continue;
        dispatchPlainEvent(*o, added ? "addedToStage" : "removedFromStage", false);
    }
}

int DisplayObjectContainer::indexOf(const DisplayObject* child) const
{
    for (std::size_t i = 0; i < _children.size(); ++i) {
        if (_children[i].get() == child)
            return static_cast<int>(i);
    }
    return -1;
}

// Climbs from the child instead of searching downward. A container contains itself, and null gives
// false.
bool DisplayObjectContainer::contains(const DisplayObject* child) const
{
    for (const DisplayObject* o = child; o;) {
        if (o == this)
            return true;
        auto p = o->parent();
        o = p.get();
    }
    return false;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChild(std::shared_ptr<DisplayObject> child)
{
    if (!child)
        throw TypeError("Error #2007: Parameter child must be non-null.", 2007);
    auto old = child->parent();
    std::size_t end = _children.size();
    // A child already in this list frees its own slot, so the last index is one lower. With three
    // children, moving the first to the end asks for index 2, while a newcomer gets 3.
    if (old.get() == this)
        --end;
    return addChildAt(std::move(child), static_cast<int>(end));
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChildAt(std::shared_ptr<DisplayObject> child, int index)
{
    if (!child)
        throw TypeError("Error #2007: Parameter child must be non-null.", 2007);
    // Tested ahead of the ancestor check, which would also match, as contains counts the object
    // itself, and would report the other error.
    if (child.get() == this)
        throw ArgumentError("Error #2024: An object cannot be added as a child of itself.", 2024);
    if (auto c = std::dynamic_pointer_cast<DisplayObjectContainer>(child); c && c->contains(this))
        throw ArgumentError(
            "Error #2150: An object cannot be added as a child to one of it's children (or children's children, etc.).",
            2150);
    auto old = child->parent();
    if (old.get() == this) {
        // The list does not grow in this case, so an index equal to the count is refused; for a
        // newcomer below it means appending.
        if (index < 0 || index >= numChildren())
            outOfBounds();
        setChildIndex(child, index);
        return child;
    }
    if (index < 0 || index > numChildren())
        outOfBounds();
    if (old)
        old->removeChild(child);
    // A handler of the removal may have changed this list.
    insert(child, std::min<std::size_t>(static_cast<std::size_t>(index), _children.size()));
    return child;
}

void DisplayObjectContainer::insert(std::shared_ptr<DisplayObject> child, std::size_t index)
{
    _children.insert(_children.begin() + static_cast<std::ptrdiff_t>(index), child);
    // The link is set and the caches are cleared before any event goes out, so "added" bubbles
    // through the new ancestors and handlers measure the tree with the child in it.
    child->_parent = std::static_pointer_cast<DisplayObjectContainer>(sharedDisplayObject());
    geometryChanged();
    boundsChanged(true);
    dispatchPlainEvent(*child, "added", true);
    // A handler of "added" may have moved the child on, in which case its arrival on stage is no
    // longer this call's to announce.
    if (child->parent().get() == this && stage())
        broadcastStageEvent(child, true);
}

// Both events go out while the child is still attached, so "removed" can bubble and the subtree
// still finds its stage. The local reference keeps the child alive after the erase.
void DisplayObjectContainer::detach(std::size_t index)
{
    std::shared_ptr<DisplayObject> child = _children[index];
    dispatchPlainEvent(*child, "removed", true);
    // Remembered now, since the child can no longer be traced to the stage once its link is gone.
    auto onStage = stage();
    if (onStage && child->parent().get() == this)
        broadcastStageEvent(child, false);
    // Handlers may have moved it already.
    int now = indexOf(child.get());
    // A handler that took the child out went through detach itself, and that call has done the
    // rest.
    if (now < 0)
        return;
    _children.erase(_children.begin() + now);
    child->_parent.reset();
    geometryChanged();
    boundsChanged(true);
    // A mask and its owner that stood side by side no longer do. (An object without a parent
    // keeps no bounds that hang on a mask beside it, so that a child added has nothing to tell.)
    child->boundsChanged(false);
    childRemoved(child);
    if (onStage)
        onStage->objectLeftStage(*child);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(const std::shared_ptr<DisplayObject>& child)
{
    if (!child)
        throw TypeError("Error #2007: Parameter child must be non-null.", 2007);
    int i = indexOf(child.get());
    if (i < 0)
        notAChild();
    // The argument is a reference that might name a slot the removal changes, so the return value
    // is held separately.
    auto keep = child;
    detach(static_cast<std::size_t>(i));
    return keep;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int index)
{
    if (index < 0 || index >= numChildren())
        outOfBounds();
    auto keep = _children[static_cast<std::size_t>(index)];
    detach(static_cast<std::size_t>(index));
    return keep;
}

void DisplayObjectContainer::removeChildren(int beginIndex, int endIndex)
{
    int n = numChildren();
    // This value of endIndex means "up to the last child": with five children and beginIndex 2,
    // those at 2, 3 and 4 go. An empty list with beginIndex 0 is accepted quietly, while a
    // beginIndex past the last child throws.
    if (endIndex == 0x7fffffff) {
        if (n == 0 && beginIndex == 0)
            return;
        endIndex = n - 1;
    }
    if (beginIndex < 0 || endIndex < 0 || beginIndex > endIndex || endIndex >= n)
        outOfBounds();
    std::vector<std::shared_ptr<DisplayObject>> doomed(
        _children.begin() + beginIndex, _children.begin() + endIndex + 1);
    for (auto& c : doomed) {
        // Each position is looked up anew, because the earlier removals and their handlers shift
        // the list. A child that has already left is passed over.
        int i = indexOf(c.get());
        if (i >= 0)
            detach(static_cast<std::size_t>(i));
    }
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildAt(int index) const
{
    if (index < 0 || index >= numChildren())
        outOfBounds();
    return _children[static_cast<std::size_t>(index)];
}

int DisplayObjectContainer::getChildIndex(const std::shared_ptr<DisplayObject>& child) const
{
    int i = indexOf(child.get());
    if (i < 0)
        notAChild();
    return i;
}

void DisplayObjectContainer::setChildIndex(const std::shared_ptr<DisplayObject>& child, int index)
{
    int i = indexOf(child.get());
    if (i < 0)
        notAChild();
    if (index < 0 || index >= numChildren())
        outOfBounds();
    auto keep = _children[static_cast<std::size_t>(i)];
    _children.erase(_children.begin() + i);
    // The index counts in the list without the child: moving A to 2 in A, B, C, D gives B, C, A,
    // D. The erased list is one shorter, so the highest accepted index lands at its end.
    _children.insert(_children.begin() + index, keep);
}

void DisplayObjectContainer::swapChildren(
    const std::shared_ptr<DisplayObject>& a, const std::shared_ptr<DisplayObject>& b)
{
    int i = indexOf(a.get()), j = indexOf(b.get());
    if (i < 0 || j < 0)
        notAChild();
    std::swap(_children[static_cast<std::size_t>(i)], _children[static_cast<std::size_t>(j)]);
}

void DisplayObjectContainer::swapChildrenAt(int a, int b)
{
    if (a < 0 || b < 0 || a >= numChildren() || b >= numChildren())
        outOfBounds();
    std::swap(_children[static_cast<std::size_t>(a)], _children[static_cast<std::size_t>(b)]);
}

// Looks at direct children only. Among equal names the one with the lowest index wins.
std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildByName(std::string_view name) const
{
    for (auto& c : _children) {
        if (c->name() == name)
            return c;
    }
    return nullptr;
}

} // namespace rt
