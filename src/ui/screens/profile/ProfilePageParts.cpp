#include "ui/screens/profile/ProfilePageParts.h"

#include "app/seams/IGame.h"
#include "art/SymbolLibrary.h"
#include "art/widgets/KivTextField.h"
#include "logic/Errors.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/TextField.h"
#include "runtime/values/Number.h"
#include "runtime/values/Text.h"
#include "ui/TranslationManager.h"
#include "ui/UIUtils.h"
#include "ui/popups/IScreenManager.h"
#include "ui/screens/ScreenArt.h"

#include <algorithm>

namespace brimble {

ProfilePageParts::Page ProfilePageParts::addPage(rt::Sprite& screen, std::string_view titleKey, bool layerBelowHeader)
{
    Page page;
    page.scrollableContent = rt::Sprite::create();
    page.header = SymbolLibrary::instance().createAs<rt::MovieClip>("MoreHeader");
    if (auto title = ScreenArt::child<rt::TextField>(page.header, "headerText"))
        TranslationManager::setText(title, titleKey);
    screen.addChild(UIUtils::createDefaultBackground());
    const double scale = UIUtils::stageWidth / UIUtils::DEFAULT_WIDTH;
    page.header->setScaleX(scale);
    page.header->setScaleY(scale);
    page.scrollableContent->setScaleX(scale);
    page.scrollableContent->setScaleY(scale);
    page.scrollableContent->setY(page.header->height());
    if (layerBelowHeader) {
        screen.addChild(page.scrollableContent);
        screen.addChild(page.header);
    } else {
        screen.addChild(page.header);
        screen.addChild(page.scrollableContent);
    }
    return page;
}

void ProfilePageParts::addProfilePicture(
    const std::shared_ptr<rt::BitmapData>& data, const std::shared_ptr<rt::DisplayObject>& container)
{
    auto clip = std::dynamic_pointer_cast<rt::MovieClip>(container);
    if (!clip || !data)
        return;
    auto bitmap = rt::Bitmap::create(data, "auto", true);
    double shorter = std::min(bitmap->width(), bitmap->height());
    if (shorter > 0) {
        bitmap->setScaleX(150 / (2.15 * shorter));
        bitmap->setScaleY(150 / (2.15 * shorter));
    }
    clip->addChild(bitmap);
}

void ProfilePageParts::addPhoto(
    const std::shared_ptr<rt::BitmapData>& data, const std::shared_ptr<rt::DisplayObject>& container, double size)
{
    auto clip = std::dynamic_pointer_cast<rt::MovieClip>(container);
    if (!clip || !data)
        return;
    auto bitmap = rt::Bitmap::create(data, "auto", true);
    bitmap->setWidth(size);
    bitmap->setHeight(size);
    clip->addChild(bitmap);
}

std::pair<std::shared_ptr<rt::MovieClip>, std::shared_ptr<rt::MovieClip>> ProfilePageParts::addCancelAndSave(
    const std::shared_ptr<rt::MovieClip>& header, std::function<void()> onCancel, std::function<void()> onSave)
{
    if (auto back = ScreenArt::child(header, "backButton"))
        back->setVisible(false);
    auto button = [&header](double x, std::string_view key, std::function<void()> onClick) {
        auto made = SymbolLibrary::instance().createAs<rt::MovieClip>("AccountSaveButton");
        made->setX(x);
        made->setY(18);
        header->addChild(made);
        if (auto label = ScreenArt::child<rt::TextField>(made, "textfield"))
            TranslationManager::setText(label, key);
        made->addEventListener(rt::MouseEvent::CLICK, std::move(onClick));
        return made;
    };
    auto cancel = button(10, "YOUTUBE_CANCEL_BTN", std::move(onCancel));
    auto save = button(471, "SAVE_BTN", std::move(onSave));
    if (auto title = ScreenArt::child<rt::TextField>(header, "headerText")) {
        title->setX(cancel->x() + cancel->width());
        title->setWidth(save->x() - title->x());
    }
    return {cancel, save};
}

std::string ProfilePageParts::descriptionCounter(std::string_view description, int maximum)
{
    return rt::numberToString(static_cast<double>(rt::utf16Length(description))) + "/" + std::to_string(maximum);
}

void ProfilePageParts::onSaveResult(const Either<Failure, rt::Value>& result, const std::shared_ptr<rt::MovieClip>& view)
{
    auto grouped = Errors::groupUsernameErrors(result);
    if (grouped.isRight()) {
        if (IGame* game = IGame::instance(); game && game->screenManager())
            game->screenManager()->showPreviousScreen();
    } else if (grouped.left().toString() == "INVALID_USERNAME") {
        if (auto field = std::dynamic_pointer_cast<KivTextField>(ScreenArt::child(view, "usernameTextfield")))
            field->setWrongState();
    }
}

} // namespace brimble
