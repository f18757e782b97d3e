#pragma once

#include "ui/screens/ChoiceListScreen.h"

#include <memory>
#include <string>
#include <vector>

namespace brimble {

struct ScreenRegistry;

// The choice of the texts' language among those with a translation table. A choice is stored at
// once, the tables load again and the list and title are drawn anew in it; leaving rebuilds the
// home screen and the settings menu behind it.
class SelectLocaleScreen : public ChoiceListScreen {
public:
    static std::shared_ptr<SelectLocaleScreen> create();
    const rt::ClassInfo& classInfo() const override;
    static void registerScreen(ScreenRegistry& registry);

private:
    SelectLocaleScreen();
    std::string currentChoice() const override;
    std::vector<Choice> choices() const override;
    void store(const std::string& code) override;
    void onBackButtonClick() override;
};

} // namespace brimble
