#pragma once

namespace rt {
class TextField;
}

namespace brimble {

// Fits a text field's text into the field: the box the text may fill, the shrinking of the font a
// point at a time until it fits, and the centring of the shrunk text. The UI toolkit's autosizing
// and the translated texts share these rules. Never instantiated.
class TextFitting {
public:
    TextFitting() = delete;

    // The smallest size the one-point loops go down to: below it there is nothing left to take off.
    static constexpr double MIN_FONT_SIZE = 1;

    // The most the text may take: 95 % of the field's width (80 % for Futura-Bold above 65
    // points) and 95 % of its height, or all of it with `fullHeight`.
    struct Box {
        int maxWidth {0};
        int maxHeight {0};
    };
    static Box box(const rt::TextField& field, bool fullHeight);

    // Takes one point off until the text fits or MIN_FONT_SIZE is reached; whether any came off, and the
    // size it ends with.
    struct Shrunk {
        bool reduced {false};
        double size {0};
    };
    static Shrunk shrink(rt::TextField& field, bool fullHeight);

    // Moves the field so that its text sits in the middle of where the field was, and makes the
    // field as tall as the text and a margin.
    static void verticalCenter(rt::TextField& field);
};

} // namespace brimble
