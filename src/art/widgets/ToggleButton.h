#pragma once

#include "art/Symbol.h"

#include <memory>
#include <string>

namespace rt {
class TextField;
}

namespace brimble {

// The base of two-state buttons (tabs, switches): a click flips between selected and unselected;
// the pointer shows "clicked" (or "selectedClicked" over a selected one where the art has it).
class ToggleButton : public SymbolClip {
public:
    static constexpr const char* UNSELECTED = "unselected";
    static constexpr const char* SELECTED = "selected";

    static std::shared_ptr<ToggleButton> create() { return std::shared_ptr<ToggleButton>(new ToggleButton()); }
    const rt::ClassInfo& classInfo() const override;

    void select();
    void unselect();
    const std::string& getState() const { return _state; }

    std::shared_ptr<rt::TextField> textfield;

protected:
    ToggleButton();

private:
    void onMouseOver();
    void onMouseOut();
    void onMouseDown();
    void onClick();

    std::string _state;
};

} // namespace brimble
