#pragma once

#include "runtime/display/DisplayObject.h"

namespace rt {

// A display object that the pointer, the keyboard and the focus can reach.
class InteractiveObject : public DisplayObject {
public:
    // Off: the pointer passes through this object's own content (its children still take part).
    bool mouseEnabled() const { return _mouseEnabled; }
    void setMouseEnabled(bool v) { _mouseEnabled = v; }
    bool doubleClickEnabled() const { return _doubleClickEnabled; }
    void setDoubleClickEnabled(bool v) { _doubleClickEnabled = v; }
    bool tabEnabled() const { return _tabEnabled; }
    void setTabEnabled(bool v) { _tabEnabled = v; }
    int tabIndex() const { return _tabIndex; }
    void setTabIndex(int v) { _tabIndex = v; }
    // Whether a press on this object takes the keyboard focus (text input fields do).
    virtual bool takesFocusOnPress() const { return false; }

protected:
    InteractiveObject() = default;

private:
    bool _mouseEnabled {true};
    bool _doubleClickEnabled {false};
    bool _tabEnabled {false};
    int _tabIndex {-1};
};

} // namespace rt
