#pragma once

#include "art/Symbol.h"

#include <memory>
#include <string>

namespace rt {
class TextField;
}

namespace brimble {

// The action button of a game-list row: one look per action in a "...Normal" and a "...Clicked"
// form, and a delete animation from "DeletePlay" that ends standing on "DeleteNormal". The pointer
// only swaps between the two forms of the action shown.
class PlayQuizButton : public SymbolClip {
public:
    static std::shared_ptr<PlayQuizButton> create() { return std::shared_ptr<PlayQuizButton>(new PlayQuizButton()); }
    const rt::ClassInfo& classInfo() const override;

    std::shared_ptr<rt::TextField> textfield;

protected:
    PlayQuizButton();
    void symbolConstructed() override;

private:
    void swapForm(const std::string& from, const std::string& to);
};

} // namespace brimble
