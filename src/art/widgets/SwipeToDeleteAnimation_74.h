#pragma once

#include "art/Symbol.h"

#include <memory>

namespace rt {
class TextField;
}

namespace brimble {

// The looping demonstration of a swiped game row: the mask over the delete button slides right
// on frames 17 to 29 and returns to 258 on frame 1.
class SwipeToDeleteAnimation_74 : public SymbolClip {
public:
    static constexpr const char* ClassName = "TemporaryItems_popups_fla_fla::SwipeToDeleteAnimation_74";

    static std::shared_ptr<SwipeToDeleteAnimation_74> create()
    {
        return std::shared_ptr<SwipeToDeleteAnimation_74>(new SwipeToDeleteAnimation_74());
    }
    const rt::ClassInfo& classInfo() const override;

    void moveMask();

    std::shared_ptr<rt::MovieClip> deleteButton;
    std::shared_ptr<rt::MovieClip> maskDeleteButton;
    std::shared_ptr<rt::TextField> me;
    std::shared_ptr<rt::TextField> waiting;
    int maskPos {0};

protected:
    SwipeToDeleteAnimation_74();
    void symbolConstructed() override;
};

} // namespace brimble
