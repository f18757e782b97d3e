#pragma once

#include "ui/screens/GenericScreen.h"

namespace rt {
class TextField;
}

namespace brimble {

struct ScreenRegistry;

// A debug page: the address the version check goes to.
class VersionInfoScreen : public GenericScreen {
public:
    static std::shared_ptr<VersionInfoScreen> create();
    const rt::ClassInfo& classInfo() const override;
    static void registerScreen(ScreenRegistry& registry);

protected:
    VersionInfoScreen();
    void setup() override;

private:
    // One line of text at stage pixels (x, y), sized to its text; wrapped within the stage when
    // it would not fit on it.
    std::shared_ptr<rt::TextField> addTextField(const std::string& text, int x, int y);
};

} // namespace brimble
