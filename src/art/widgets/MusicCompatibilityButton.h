#pragma once

#include "art/Symbol.h"

#include <memory>

namespace rt {
class TextField;
}

namespace brimble {

// The music-compatibility badge of the profile: "normal", or "highRange" for a high match.
class MusicCompatibilityButton : public SymbolClip {
public:
    static std::shared_ptr<MusicCompatibilityButton> create()
    {
        return std::shared_ptr<MusicCompatibilityButton>(new MusicCompatibilityButton());
    }
    const rt::ClassInfo& classInfo() const override;

    void setIsHighRange(bool value);
    bool isHighRange() const { return _isHighRange; }

    std::shared_ptr<rt::MovieClip> compatibility;
    std::shared_ptr<rt::TextField> textfield;

protected:
    MusicCompatibilityButton();

private:
    bool _isHighRange {false};
};

} // namespace brimble
