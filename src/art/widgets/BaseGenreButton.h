#pragma once

#include "art/Symbol.h"

#include <memory>
#include <optional>
#include <string>

namespace rt {
class TextField;
}

namespace brimble {

class MasteryMeter;

// A genre or playlist tile of the pickers: "clicked" while pressed or pointed at, "normal" after.
class BaseGenreButton : public SymbolClip {
public:
    static std::shared_ptr<BaseGenreButton> create() { return std::shared_ptr<BaseGenreButton>(new BaseGenreButton()); }
    const rt::ClassInfo& classInfo() const override;

    std::shared_ptr<rt::TextField> freeText;
    std::shared_ptr<rt::MovieClip> pic;
    std::shared_ptr<rt::MovieClip> sponsorLogo;
    std::shared_ptr<rt::TextField> sponsoredText;
    std::shared_ptr<MasteryMeter> stars;
    std::shared_ptr<rt::TextField> text;
    std::optional<std::string> genreId;

protected:
    BaseGenreButton();
};

} // namespace brimble
