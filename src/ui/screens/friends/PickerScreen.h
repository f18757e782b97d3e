#pragma once

#include "ui/generic/Screen.h"

#include <memory>
#include <string_view>

namespace brimble {

// The life of a picker on the stage: built once, on its first entry; its lists made on every
// entry and disposed on every exit, so that a picker the history brings back (after a screen
// opened from one of its rows) shows working lists; the platform's back key taken on entry and
// given back on exit.
class PickerScreen : public Screen {
public:
    virtual void goBack() = 0;

protected:
    PickerScreen() = default;
    // Each picker's create() calls it once the picker is held; from then on its stays drive it.
    void listenToStage() { _listening = true; }
    void onArrive() override;
    void onLeave() override;
    static const rt::ClassInfo& declareClass(std::string_view qualifiedName, const rt::ClassInfo* base = nullptr);

    virtual void buildOnce() = 0;
    virtual void buildLists() = 0;
    // After the first build: what the picker asks for its entries.
    virtual void firstEntered() { }
    virtual void disposeLists() = 0;

private:
    bool _built {false};
    bool _listening {false};
};

} // namespace brimble
