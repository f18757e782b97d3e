#pragma once

#include "runtime/display/InteractiveObject.h"

#include <memory>
#include <string_view>
#include <vector>

namespace rt {

// A display object with an ordered list of children, back to front. A parent owns its children; a
// child knows its parent weakly.
class DisplayObjectContainer : public InteractiveObject {
public:
    // Moves the child from its old parent; the same parent moves it to the top. Throws
    // rt::ArgumentError for the container itself or one of its ancestors, rt::TypeError for null.
    std::shared_ptr<DisplayObject> addChild(std::shared_ptr<DisplayObject> child);
    // rt::RangeError when index is outside 0..numChildren.
    std::shared_ptr<DisplayObject> addChildAt(std::shared_ptr<DisplayObject> child, int index);
    // rt::ArgumentError when child is not a child of this container.
    std::shared_ptr<DisplayObject> removeChild(const std::shared_ptr<DisplayObject>& child);
    std::shared_ptr<DisplayObject> removeChildAt(int index);
    // Removes the children from beginIndex to endIndex inclusive; rt::RangeError for a bad range.
    void removeChildren(int beginIndex = 0, int endIndex = 0x7fffffff);
    std::shared_ptr<DisplayObject> getChildAt(int index) const;
    int getChildIndex(const std::shared_ptr<DisplayObject>& child) const;
    void setChildIndex(const std::shared_ptr<DisplayObject>& child, int index);
    void swapChildren(const std::shared_ptr<DisplayObject>& a, const std::shared_ptr<DisplayObject>& b);
    void swapChildrenAt(int a, int b);
    // The first child with this instance name, or null.
    std::shared_ptr<DisplayObject> getChildByName(std::string_view name) const;
    int numChildren() const { return static_cast<int>(_children.size()); }
    // Deep and inclusive: true for the container itself and every descendant.
    bool contains(const DisplayObject* child) const;
    bool contains(const std::shared_ptr<DisplayObject>& child) const { return contains(child.get()); }
    const std::vector<std::shared_ptr<DisplayObject>>& children() const { return _children; }

    // Off: the children are not pointer targets; a hit on them targets this container.
    bool mouseChildren() const { return _mouseChildren; }
    void setMouseChildren(bool v) { _mouseChildren = v; }
    bool tabChildren() const { return _tabChildren; }
    void setTabChildren(bool v) { _tabChildren = v; }

protected:
    DisplayObjectContainer() = default;
    // Hooks for subclasses that keep their own bookkeeping of children (timelines).
    virtual void childRemoved(const std::shared_ptr<DisplayObject>&) { }
    bool contentHitsWithinBounds() const override { return true; }

private:
    void insert(std::shared_ptr<DisplayObject> child, std::size_t index);
    void detach(std::size_t index);
    int indexOf(const DisplayObject* child) const;

    std::vector<std::shared_ptr<DisplayObject>> _children;
    bool _mouseChildren {true};
    bool _tabChildren {true};
};

} // namespace rt
