#pragma once

#include "art/Symbol.h"

#include <memory>

namespace rt {
class TextField;
}

namespace brimble {

// A row of the friend lists: a friend (100 high, clickable) or a letter header (41 high, only
// `letter`, frame 4).
class FBListItem : public SymbolClip {
public:
    static std::shared_ptr<FBListItem> create() { return std::shared_ptr<FBListItem>(new FBListItem()); }
    const rt::ClassInfo& classInfo() const override;

    void convertToLetterState();
    void convertToFriendState();

    std::shared_ptr<rt::TextField> friendsName;
    std::shared_ptr<rt::MovieClip> friendsPicture;
    std::shared_ptr<rt::TextField> letter;
    std::shared_ptr<rt::TextField> text;
    int position {0};
    double currentHeight {0};

protected:
    FBListItem();
    void symbolConstructed() override;

private:
    static constexpr double FRIEND_STATE_HEIGHT = 100;
    static constexpr double LETTER_STATE_HEIGHT = 41;
};

} // namespace brimble
