#pragma once

#include "ui/generic/Part.h"

#include <memory>
#include <string_view>

namespace rt {
class TextField;
}

namespace brimble {

// The cover over the best-match pages while the game server looks for a replacement: a black
// area of the given size with the search element in its middle, whose text the pager changes.
class ShuffleMatchLoading : public Part {
public:
    static std::shared_ptr<ShuffleMatchLoading> create(double desiredWidth, double desiredHeight);
    const rt::ClassInfo& classInfo() const override;

    // The translation of the key; nothing while the content is not built yet.
    void updateText(std::string_view keyString);

    double desiredWidth() const { return _desiredWidth; }
    double desiredHeight() const { return _desiredHeight; }
    const std::shared_ptr<rt::TextField>& shuffleTextfield() const { return _shuffleTextfield; }

private:
    ShuffleMatchLoading(double desiredWidth, double desiredHeight);
    // The cover is built on arriving.
    void onArrive() override;

    double _desiredWidth;
    double _desiredHeight;
    std::shared_ptr<rt::TextField> _shuffleTextfield;
};

} // namespace brimble
