/*
 * Builds the pieces that the profile pages and editors share: the scaled page frame, pictures and
 * covers, header buttons, list panels, liked-song rows, and the typing and focus rules of the
 * inputs. Apart from TapFilter, the functions keep no state: what has to last lives in the display
 * objects, in listeners added to them, or in the caller's Subscriptions. The picture functions
 * have the shape of loader callbacks, so they accept whatever a load brings and draw nothing
 * without data or when the container is no MovieClip. Listeners hold other objects weakly, so a
 * page can go away while an input or a request still lives.
 */
#include "ui/screens/profile/ProfilePageParts.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/BasePlayMusicButton.h"
#include "art/widgets/KivTextField.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/Errors.h"
#include "media/Song.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/FocusEvent.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/display/StageText.h"
#include "runtime/display/TextField.h"
#include "runtime/geom/Point.h"
#include "runtime/loop/Event.h"
#include "runtime/loop/KeyboardEvent.h"
#include "runtime/values/Number.h"
#include "runtime/values/Text.h"
#include "ui/MobileUIUtils.h"
#include "ui/NativeText.h"
#include "ui/PictureManager.h"
#include "ui/ReplayMusicButtonManager.h"
#include "ui/UIUtils.h"
#include "ui/generic/Screen.h"
#include "ui/generic/Subscriptions.h"

#include <algorithm>
#include <cstdlib>

namespace brimble {

ProfilePageParts::Page ProfilePageParts::addPage(rt::Sprite& screen, std::string_view titleKey, bool layerBelowHeader)
{
    Page page;
    page.scrollableContent = rt::Sprite::create();
    page.header = SymbolLibrary::instance().createAs<rt::MovieClip>("MoreHeader");
    TranslationManager::setText(Screen::requirePart<rt::TextField>(page.header, "headerText"), titleKey);
    screen.addChild(UIUtils::createDefaultBackground());
    const double scale = UIUtils::stageWidth / UIUtils::DEFAULT_WIDTH;
    page.header->setScaleX(scale);
    page.header->setScaleY(scale);
    page.scrollableContent->setScaleX(scale);
    page.scrollableContent->setScaleY(scale);
    // The height is read after the scaling, so the layer starts right under the header as it shows
    // on this stage width.
    page.scrollableContent->setY(page.header->height());
    // A later child is drawn over an earlier one. With the header added last, rows scrolled
    // upwards pass behind it.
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
    // An empty bitmap would divide by zero below, so it keeps its scale. For a 200 by 100 picture
    // the shorter side is 100, the scale 150 / 215 = 0.698, and the picture shows at about 140 by
    // 70; the longer side is not cropped here.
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
    // Width and height are set apart from each other, so a photo that is not square is stretched
    // into the square.
    bitmap->setWidth(size);
    bitmap->setHeight(size);
    clip->addChild(bitmap);
}

std::pair<std::shared_ptr<rt::MovieClip>, std::shared_ptr<rt::MovieClip>> ProfilePageParts::addCancelAndSave(
    const std::shared_ptr<rt::MovieClip>& header, std::function<void()> onCancel, std::function<void()> onSave)
{
    Screen::requirePart(header, "backButton")->setVisible(false);
    // The header is captured by reference, which holds because the lambda runs only within this
    // call. The click handlers are moved into the buttons' listeners and live as long as those.
    auto button = [&header](double x, std::string_view key, std::function<void()> onClick) {
        auto made = SymbolLibrary::instance().createAs<rt::MovieClip>("AccountSaveButton");
        made->setX(x);
        made->setY(18);
        header->addChild(made);
        TranslationManager::setText(Screen::requirePart<rt::TextField>(made, "textfield"), key);
        made->addEventListener(rt::MouseEvent::CLICK, std::move(onClick));
        return made;
    };
    auto cancel = button(10, "YOUTUBE_CANCEL_BTN", std::move(onCancel));
    auto save = button(471, "SAVE_BTN", std::move(onSave));
    auto title = Screen::requirePart<rt::TextField>(header, "headerText");
    // The title takes what is left between the buttons. If Cancel at 10 is 125 wide, the title
    // starts at 135 and gets 471 - 135 = 336. The width is read after the button has its
    // translated text, as the text may change it.
    title->setX(cancel->x() + cancel->width());
    title->setWidth(save->x() - title->x());
    return {cancel, save};
}

void ProfilePageParts::showPage(Subscriptions& stay, std::function<void()> back, const std::string& timedEvent)
{
    stay.backKey([back = std::move(back)](rt::KeyboardEvent&) { back(); });
    if (IGame* game = IGame::instance())
        game->logStartTimedEvent(timedEvent);
    // The name is copied into the closure, so the event that ends is the one started above. The
    // game is looked up again because it may be gone by the time the stay ends.
    stay.own([timedEvent] {
        if (IGame* game = IGame::instance())
            game->logEndTimedEvent(timedEvent);
    });
}

std::shared_ptr<rt::Shape> ProfilePageParts::listBackground(int rows, double rowHeight)
{
    auto background = rt::Shape::create();
    background->graphics().lineStyle(3, 0x9CB4BF, 1, false, "normal", {}, {}, 3);
    background->graphics().beginFill(0xECF3F6, 1);
    // A negative row count is taken as zero, which gives a panel without height. Four rows of 80
    // give 320.
    background->graphics().drawRoundRectComplex(0, 0, 606, std::max(rows, 0) * rowHeight, 0, 0, 15, 15);
    background->graphics().endFill();
    background->setCacheAsBitmap(true);
    return background;
}

std::pair<std::shared_ptr<rt::Shape>, std::shared_ptr<rt::Shape>> ProfilePageParts::addSeparators(
    rt::DisplayObjectContainer& panel, double position)
{
    // The panel's height must already include its background. In a panel 320 tall with rows of 80,
    // the positions 80, 160 and 240 lie below 315 and get lines, while 320 gets none.
    if (!(panel.height() - 5 > position))
        return {};
    auto line = [&panel, position](std::uint32_t color, double offset) {
        auto shape = rt::Shape::create();
        shape->graphics().lineStyle(2, color, 1, false, "normal", {}, {}, 3);
        shape->graphics().moveTo(0, 0);
        shape->graphics().lineTo(603, 0);
        shape->setX(1);
        shape->setY(position + offset);
        shape->setCacheAsBitmap(true);
        panel.addChild(shape);
        return shape;
    };
    // Grey goes in first and white one unit lower, so white covers the lower part of the grey
    // stroke.
    auto grey = line(0x99B1BD, 0);
    return {grey, line(0xFFFFFF, 1)};
}

void ProfilePageParts::fillLikeItem(
    const std::shared_ptr<rt::MovieClip>& row, const std::shared_ptr<Song>& song, std::function<bool()> stillShows)
{
    if (!row || !song)
        return;
    FontManager::setFormatedText(Screen::requirePart<rt::TextField>(row, "artistName"), song->getArtist().value_or(""));
    FontManager::setFormatedText(Screen::requirePart<rt::TextField>(row, "songTitle"), song->getTitle().value_or(""));
    // The play button is bound to the song before the cover is considered, so a song without a
    // picture can still be played from its row.
    ReplayMusicButtonManager::setupPlayMusicButton(Screen::requirePart<BasePlayMusicButton>(row, "playBtn"), song);
    row->setMouseChildren(false);
    // A song without a cover keeps the frame's own look; there is nothing to ask for.
    if (!song->getPictureUrl() || song->getPictureUrl()->empty()) {
        row->setCacheAsBitmap(true);
        return;
    }
    // The cover may come later than this call, when the row shows another song; the check
    // therefore runs at delivery and not here. Without a `stillShows` the cover is drawn whenever
    // it comes.
    PictureManager::loadArtwork(
        song.get(),
        [stillShows = std::move(stillShows)](
            const std::shared_ptr<rt::BitmapData>& data, const std::shared_ptr<rt::DisplayObject>& container) {
            if (!stillShows || stillShows())
                addCover(data, container);
        },
        Screen::requirePart(row, "cover"), false);
    row->setCacheAsBitmap(true);
}

void ProfilePageParts::addCover(
    const std::shared_ptr<rt::BitmapData>& data, const std::shared_ptr<rt::DisplayObject>& container)
{
    auto clip = std::dynamic_pointer_cast<rt::MovieClip>(container);
    if (!clip || !data)
        return;
    // The frame is measured before the clip is emptied, since an empty clip has no size left to
    // fit the mask and the cover to.
    const double width = clip->width();
    const double height = clip->height();
    clip->removeChildren();
    auto mask = SymbolLibrary::instance().createAs<rt::MovieClip>("AlbumCover");
    mask->stop();
    mask->setWidth(width);
    mask->setHeight(height);
    clip->addChild(mask);
    auto bitmap = rt::Bitmap::create(data, "auto", false);
    clip->addChild(bitmap);
    // The cover is centred but not scaled. In a frame 100 wide, a cover 140 wide is placed at -20,
    // and the mask cuts 20 from either side.
    bitmap->setX((width - bitmap->width()) / 2);
    bitmap->setY((height - bitmap->height()) / 2);
    bitmap->setMask(mask);
}

namespace {
int stageTop(const rt::DisplayObject& row)
{
    // Whole stage pixels, meant for comparing two readings of the same row: a scroll between press
    // and release shows as their difference.
    return rt::toInt32(row.localToGlobal(rt::Point(0, row.y())).y);
}
} // namespace

void ProfilePageParts::TapFilter::press(const rt::DisplayObject& row)
{
    // The address is kept only to be compared, never followed, so the row may be destroyed before
    // the release.
    _row = &row;
    _position = stageTop(row);
}

bool ProfilePageParts::TapFilter::release(const rt::DisplayObject& row)
{
    // Either direction counts. Pressed at 300 and released at 289, the row moved 11 and was
    // dragged; at 290 it moved 10 and was tapped. Movement is measured only for the row that was
    // pressed.
    bool dragged = &row == _row && std::abs(stageTop(row) - _position) >= 11;
    _row = nullptr;
    return !dragged;
}

std::string ProfilePageParts::descriptionCounter(std::string_view description, int maximum)
{
    // The length is in UTF-16 units, so a character outside the basic plane counts as two: "hi"
    // and one emoji give "4/150" for a maximum of 150.
    return rt::numberToString(static_cast<double>(rt::utf16Length(description))) + "/" + std::to_string(maximum);
}

void ProfilePageParts::oneFocus(
    const std::vector<std::shared_ptr<NativeText>>& inputs, const std::shared_ptr<rt::TextField>& field)
{
    if (!field)
        return;
    // Weak copies, so the field's listener does not keep the native inputs alive after their
    // editor has dropped them.
    std::vector<std::weak_ptr<NativeText>> natives(inputs.begin(), inputs.end());
    field->addEventListener(rt::FocusEvent::FOCUS_IN, std::weak_ptr<rt::TextField>(field), [natives] {
        for (const auto& weak : natives) {
            auto input = weak.lock();
            // An input can be disposed while its owner still holds it, so this is checked each
            // time before its focus is asked for.
            if (input && !input->stageText()->disposed() && input->stageText()->hasFocus())
                input->stageText()->dismissKeyboard();
        }
    });
    std::weak_ptr<rt::TextField> weakField = field;
    for (const auto& input : inputs) {
        if (!input || input->stageText()->disposed())
            continue;
        const auto& box = input->stageText();
        box->addEventListener(rt::FocusEvent::FOCUS_IN, std::weak_ptr<rt::StageText>(box), [weakField] {
            auto text = weakField.lock();
            auto stage = text ? text->stage() : nullptr;
            // The stage's focus is cleared only when this field has it; focus held by something
            // else is left alone.
            if (stage && stage->focus() == text)
                stage->setFocus(nullptr);
        });
    }
}

bool ProfilePageParts::userNameMayHold(std::uint32_t charCode)
{
    // Upper case is refused as typed: "A" is 65 and lies outside these ranges, even if the input
    // then turns it into "a".
    return (charCode >= 'a' && charCode <= 'z') || (charCode >= '0' && charCode <= '9') || charCode == '_'
        || charCode == '.';
}

void ProfilePageParts::tellUserNameRules(const std::shared_ptr<rt::StageText>& input,
    const std::shared_ptr<rt::TextField>& label, const std::shared_ptr<KivTextField>& field)
{
    if (!input)
        return;
    std::weak_ptr<rt::TextField> weakLabel = label;
    std::weak_ptr<KivTextField> weakField = field;
    input->addEventListener(
        rt::KeyboardEvent::KEY_UP, std::weak_ptr<rt::StageText>(input), [weakLabel, weakField](rt::KeyboardEvent& e) {
            // Return, Next, Backspace and the other control keys type nothing.
            if (e.charCode < 32 || e.charCode == 127 || e.keyCode == rt::StageText::NEXT_KEY_CODE)
                return;
            auto shown = weakField.lock();
            if (userNameMayHold(e.charCode)) {
                if (shown)
                    shown->setNormalState();
                return;
            }
            // The rule stays in the label after a later good key, which resets only the field's
            // state.
            if (auto text = weakLabel.lock())
                TranslationManager::setText(text, "USERNAME_ALLOWED_CHARACTERS_HINT");
            if (shown)
                shown->setWrongState();
        });
}

void ProfilePageParts::onSaveResult(
    const Either<Failure, rt::Value>& result, const std::shared_ptr<rt::MovieClip>& view)
{
    // Three outcomes: a right value leaves the page, INVALID_USERNAME marks the field and stays,
    // and any other failure changes nothing here.
    auto grouped = Errors::groupUsernameErrors(result);
    if (grouped.isRight()) {
        if (IGame* game = IGame::instance(); game && game->screenManager())
            game->screenManager()->showPreviousScreen();
    } else if (grouped.left().toString() == "INVALID_USERNAME") {
        Screen::requirePart<KivTextField>(view, "usernameTextfield")->setWrongState();
    }
}

} // namespace brimble
