#pragma once

#include "ui/generic/Part.h"

#include <memory>
#include <string>
#include <vector>

namespace brimble {

// The panel shown in place of the soft keyboard by the composer's smiley toggle: up to three rows
// of the messaging app's smileys in a random order, its banner under them, on a grey gradient. It
// inserts nothing: the composer reads a tap on it as a wish to open the messaging app.
class SmileyBoard : public Part {
public:
    static std::shared_ptr<SmileyBoard> create();
    const rt::ClassInfo& classInfo() const override;

    // The smileys in the board's order: the first `shown()` of them are on it.
    const std::vector<std::string>& smileysList() const { return _smileysList; }
    int columns() const { return _columns; }
    int shown() const { return _shown; }
    const std::shared_ptr<rt::Sprite>& container() const { return _container; }
    const std::shared_ptr<rt::DisplayObject>& banner() const { return _banner; }

    // Every index i from the last down to 0 swaps with a random j below it (j = 0 for i = 0).
    static void shuffle(std::vector<std::string>& list);

private:
    SmileyBoard();
    void build();
    // The first showing is counted.
    void onFirstArrival() override;

    std::vector<std::string> _smileysList;
    int _columns {0};
    int _shown {0};
    std::shared_ptr<rt::Sprite> _container;
    std::shared_ptr<rt::DisplayObject> _banner;
};

} // namespace brimble
