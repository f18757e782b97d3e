#pragma once

#include "runtime/display/Sprite.h"
#include "ui/generic/Screen.h"

#include <memory>
#include <string>
#include <vector>

namespace rt {
class MovieClip;
}

namespace brimble {

class ScrollController;

// A page under the blue header holding one rounded list of choices, a row each, the chosen one
// marked and deaf to taps. The page is built on its first stay; each stay takes the back key and
// the scrolling and gives them up as it ends. A choice is stored at once and the list drawn anew
// under the same scroller, so that the list keeps its scroll position.
class ChoiceListScreen : public Screen {
public:
    const std::shared_ptr<rt::MovieClip>& header() const { return _header; }
    // The list now shown: its frame, then the rows' holder.
    const std::shared_ptr<rt::Sprite>& localeListUI() const { return _listUI; }
    const std::string& selectedLocale() const { return _selected; }
    const std::shared_ptr<ScrollController>& scroll() const { return _scroll; }

protected:
    struct Choice {
        std::string code;
        std::string label;
    };
    // What sets one such page apart from another besides its choices.
    struct Look {
        // The translation key of the header's title.
        std::string titleKey;
        // The rows' holder is found by this name.
        std::string rowsName;
        // The list's distance below the header, and the room left under it when scrolled to its end.
        double top {0};
        double bottomRoom {0};
    };

    explicit ChoiceListScreen(Look look);

    // The choice marked when the page is first built.
    virtual std::string currentChoice() const = 0;
    // The rows, top to bottom, asked anew each time the list is drawn.
    virtual std::vector<Choice> choices() const = 0;
    // Keeps a choice the player tapped; the list is drawn anew after it.
    virtual void store(const std::string& code) = 0;
    virtual void onBackButtonClick() = 0;

    // Marks `code` as the choice as a tap on its row does.
    void choose(const std::string& code);
    // Writes the header's title again, in the texts' language now loaded.
    void showTitle();

private:
    void onArrive() override;
    void onLeave() override;
    void build();
    void refreshList();
    std::shared_ptr<rt::Sprite> createList();

    Look _look;
    std::shared_ptr<rt::MovieClip> _header;
    std::shared_ptr<rt::Sprite> _scrollableContent {rt::Sprite::create()};
    std::shared_ptr<rt::Sprite> _listUI;
    std::string _selected;
    std::shared_ptr<ScrollController> _scroll;
};

} // namespace brimble
