#pragma once

#include "runtime/values/Value.h"
#include "ui/generic/Screen.h"

#include <memory>

namespace rt {
class MovieClip;
class TextField;
} // namespace rt

namespace brimble {

class GenericPopUp;

// The base of the pages of the shop sheet: knows its sheet and its art symbol; a page builds its
// display in `init`, sets the sheet's title in `refreshTitle` and is told by `onFocusIn` when it is
// the current page again.
class PopUpContent : public Screen {
public:
    const rt::ClassInfo& classInfo() const override;
    static const rt::ClassInfo& baseClassInfo();

    virtual void init() { }
    virtual void refreshTitle(const std::shared_ptr<rt::TextField>&) { }
    virtual void onFocusIn() { }

    std::shared_ptr<GenericPopUp> genericPopup() const { return _genericPopUp.lock(); }
    const std::shared_ptr<rt::MovieClip>& popup() const { return _popup; }
    void setPopup(std::shared_ptr<rt::MovieClip> value) { _popup = std::move(value); }

protected:
    explicit PopUpContent(const std::shared_ptr<GenericPopUp>& genericPopUp)
        : _genericPopUp(genericPopUp)
    {
    }

    // The sheet owns its pages: a page holds it weakly.
    std::weak_ptr<GenericPopUp> _genericPopUp;
    std::shared_ptr<rt::MovieClip> _popup;
};

} // namespace brimble
