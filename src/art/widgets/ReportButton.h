#pragma once

#include "art/Symbol.h"

#include "runtime/loop/EventDispatcher.h"

#include <array>
#include <memory>

namespace rt {
class TextField;
}

namespace brimble {

// The report-this-user button: pressed looks until clicked, then the "feedback" confirmation for
// good (it drops its own pointer listeners).
class ReportButton : public SymbolClip {
public:
    static std::shared_ptr<ReportButton> create() { return std::shared_ptr<ReportButton>(new ReportButton()); }
    const rt::ClassInfo& classInfo() const override;

    // Back to the ready look with input on, for a report that did not go through.
    void reset();

    std::shared_ptr<rt::MovieClip> checkMark;
    std::shared_ptr<rt::TextField> textfield;

protected:
    ReportButton();

private:
    void onClick();
    void listenToPointer();

    std::array<rt::ListenerId, 3> _pointer {};
};

} // namespace brimble
