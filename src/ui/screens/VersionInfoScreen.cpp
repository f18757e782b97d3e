#include "ui/screens/VersionInfoScreen.h"

#include "core/seams/ScreenDeclaration.h"
#include "core/seams/ScreenRegistry.h"
#include "core/settings/GameConfig.h"
#include "core/translations/FontManager.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/TextField.h"
#include "runtime/text/TextFormat.h"
#include "ui/UIUtils.h"
#include "ui/generic/AbstractScreen.h"

#include <cmath>

namespace brimble {

std::shared_ptr<VersionInfoScreen> VersionInfoScreen::create()
{
    std::shared_ptr<VersionInfoScreen> screen(new VersionInfoScreen());
    return screen;
}

VersionInfoScreen::VersionInfoScreen()
{
    _headerText = "Version Info";
}

const rt::ClassInfo& VersionInfoScreen::classInfo() const
{
    static const rt::ClassInfo& info = declareScreenClass(
        ScreenRegistry::instance().VersionInfoScreen.qualifiedName, nullptr, [] { return create(); });
    return info;
}

void VersionInfoScreen::registerScreen(ScreenRegistry& registry)
{
    // Known by name before the manager asks whether a screen is this one, without building one.
    declareScreenClass(registry.VersionInfoScreen.qualifiedName, nullptr, [] { return create(); });
    registry.VersionInfoScreen.factory = [] { return create(); };
}

void VersionInfoScreen::setup()
{
    _screen = rt::MovieClip::create();
    _screen->addChild(UIUtils::createDefaultBackground());
    // The lines stand at fixed stage pixels under a header that grows with the stage: on a stage
    // wider than the art's they move down by what the header grew, or it would cover them.
    int drop = 0;
    if (_header && _header->scaleY() > 1)
        drop = static_cast<int>(std::ceil(_header->height() - _header->height() / _header->scaleY()));
    auto address = addTextField("Server URL: " + GameConfig::CHECK_VERSION_URL(), 50, 150 + drop);
    // A long address takes more than one line: the next line moves down by as many lines.
    int below = 200 + drop;
    for (int line = 1; line < address->numLines(); ++line)
        below += static_cast<int>(std::ceil(address->getLineMetrics(line).height));
    addTextField("Other info: ", 50, below);
}

std::shared_ptr<rt::TextField> VersionInfoScreen::addTextField(const std::string& text, int x, int y)
{
    auto field = rt::TextField::create();
    field->setDefaultTextFormat(rt::TextFormat("Futura Medium", 28, 0x7C828D));
    field->setX(x);
    field->setY(y);
    FontManager::setFormatedText(field, text);
    // Sized to its text, unless that would run past the stage's right edge: then it wraps within
    // the stage, with the same margin on the right as on the left, so that the whole text shows.
    const double room = (UIUtils::stageWidth > 0 ? UIUtils::stageWidth : UIUtils::DEFAULT_WIDTH) - 2.0 * x;
    if (field->textWidth() + 5 > room && room > 0) {
        field->setMultiline(true);
        field->setWordWrap(true);
        field->setWidth(room);
    } else {
        field->setWidth(field->textWidth() + 5);
    }
    field->setHeight(field->textHeight() + 5);
    _screen->addChild(field);
    return field;
}

} // namespace brimble
