/*
 * Draws a modal alert on the stage and reports which button was tapped. The box is built
 * downwards: title, message and button row each push a running height `y`, and the background and
 * centring wait until that height is known. Two closures share the list of native overlays taken
 * off the stage: one fills it when the alert opens and on later frames, the other puts them back
 * on a tap. A tap removes the alert first, then restores the overlays, then calls back.
 */
#include "shell/PhoneAlert.h"

#include "runtime/display/MouseEvent.h"
#include "runtime/display/NativeOverlay.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Event.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace brimble {

namespace {

// A phone lays its alerts out in points, 320 to the screen's width.
constexpr double SCREEN_POINTS = 320;
constexpr double BOX_WIDTH = 270;
constexpr double PADDING = 16;
constexpr double BUTTON_HEIGHT = 44;
constexpr double TITLE_SIZE = 17;
constexpr double MESSAGE_SIZE = 13;
constexpr double SMALLEST_MESSAGE_SIZE = 8;
constexpr std::uint32_t INK = 0x000000;
constexpr std::uint32_t BUTTON_INK = 0x007AFF;
constexpr std::uint32_t RULE = 0xC8C7CC;

// The default format is set before the text so that the text takes it on. With word wrap the width
// stays as given and the height follows the text, so callers read height() to stack or centre the
// field.
std::shared_ptr<rt::TextField> label(
    const std::string& text, double width, double size, bool bold, std::uint32_t colour)
{
    auto field = rt::TextField::create();
    rt::TextFormat format("DejaVu Sans", size, colour, bold);
    format.align = "center";
    field->setDefaultTextFormat(format);
    field->setSelectable(false);
    field->setMultiline(true);
    field->setWordWrap(true);
    field->setWidth(width);
    field->setAutoSize("center");
    field->setText(text);
    return field;
}

} // namespace

std::shared_ptr<rt::Sprite> PhoneAlert::show(const std::shared_ptr<rt::Stage>& stage,
    const native::AirAlert::Shown& shown, std::function<void(unsigned index)> answered)
{
    const double w = stage->stageWidth();
    const double h = stage->stageHeight();
    // Stage units per point: on a stage 640 wide `u` is 2, so the box is 540 wide, its text 476
    // and the button row 88 high.
    const double u = w / SCREEN_POINTS;
    const double boxWidth = BOX_WIDTH * u;
    const double textWidth = boxWidth - 2 * PADDING * u;
    const double buttonsHeight = BUTTON_HEIGHT * u;

    auto alert = rt::Sprite::create();
    alert->setName("phoneAlert");
    // The veil takes every tap that misses the box: the game under an alert cannot be played.
    alert->graphics().beginFill(0x000000, 0.4);
    alert->graphics().drawRect(0, 0, w, h);
    alert->graphics().endFill();

    auto box = rt::Sprite::create();
    alert->addChild(box);
    double y = PADDING * u;
    if (shown.title && !shown.title->empty()) {
        auto title = label(*shown.title, textWidth, TITLE_SIZE * u, true, INK);
        title->setX(PADDING * u);
        title->setY(y);
        box->addChild(title);
        y += title->height() + 4 * u;
    }
    if (shown.message && !shown.message->empty()) {
        // The message gives way first: its type shrinks until the whole alert fits the screen.
        const double room = h * 0.92 - y - PADDING * u - buttonsHeight;
        std::shared_ptr<rt::TextField> message;
        // On a 640-wide stage the type goes from 26 down in steps of 2 to 16. The max() makes the
        // last try land exactly on the smallest size, which ends the loop even if the text is
        // still too tall.
        for (double size = MESSAGE_SIZE * u;; size = std::max(SMALLEST_MESSAGE_SIZE * u, size - u)) {
            message = label(*shown.message, textWidth, size, false, INK);
            if (message->height() <= room || size <= SMALLEST_MESSAGE_SIZE * u)
                break;
        }
        // Too tall even in the smallest type: the field is cut to the room left, or to zero when
        // the title has used it all up.
        if (message->height() > room) {
            message->setAutoSize("none");
            message->setHeight(std::max(room, 0.0));
        }
        message->setX(PADDING * u);
        message->setY(y);
        box->addChild(message);
        y += message->height();
    }
    // From here `y` is the top of the button row, 64 on a 640-wide stage when there is neither
    // title nor message.
    y += PADDING * u;

    std::vector<std::string> buttons;
    // The cancel button is added even without a caption, so there is a button to close the alert
    // and the division below is never by zero. Index 0 is cancel, 1 the other.
    buttons.push_back(shown.cancelButton.value_or(""));
    if (shown.otherButton)
        buttons.push_back(*shown.otherButton);
    const double buttonWidth = boxWidth / static_cast<double>(buttons.size());
    auto& g = box->graphics();
    g.beginFill(0xF9F9F9, 0.97);
    g.drawRoundRect(0, 0, boxWidth, y + buttonsHeight, 14 * u, 14 * u);
    g.endFill();
    g.lineStyle(std::max(1.0, u / 2), RULE);
    g.moveTo(0, y);
    g.lineTo(boxWidth, y);
    for (std::size_t i = 1; i < buttons.size(); ++i) {
        g.moveTo(buttonWidth * static_cast<double>(i), y);
        g.lineTo(buttonWidth * static_cast<double>(i), y + buttonsHeight);
    }

    // The handlers belong to the alert and its buttons, so they hold it weakly: a strong pointer
    // would make a cycle that keeps it alive.
    std::weak_ptr<rt::Sprite> weak = alert;
    std::weak_ptr<rt::Stage> weakStage = stage;
    auto answer = std::make_shared<std::function<void(unsigned)>>(std::move(answered));
    // The platform's own views (an ad banner) stand above the game's drawing, and the alert above
    // them: they are taken off while it shows and come back with the game's screen.
    auto covered = std::make_shared<std::vector<std::weak_ptr<rt::NativeOverlay>>>();
    auto cover = [weakStage, covered] {
        auto on = weakStage.lock();
        // The conditional yields a new vector, so taking overlays off the stage does not disturb
        // the loop.
        for (const auto& overlay : on ? on->nativeOverlays() : std::vector<std::shared_ptr<rt::NativeOverlay>>()) {
            overlay->setStage(nullptr);
            covered->push_back(overlay);
        }
    };
    auto uncover = [weakStage, covered] {
        auto on = weakStage.lock();
        for (const auto& weakOverlay : *covered) {
            // An overlay destroyed meanwhile, or already back on a stage, is skipped; one listed
            // twice is put back once.
            if (auto overlay = weakOverlay.lock(); overlay && on && !overlay->stage())
                overlay->setStage(on);
        }
        covered->clear();
    };
    cover();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        auto button = rt::Sprite::create();
        button->setName("alertButton" + std::to_string(i));
        // The faint fill makes the whole button area take the tap, not just its caption.
        button->graphics().beginFill(0xF9F9F9, 0.01);
        button->graphics().drawRect(0, 0, buttonWidth, buttonsHeight);
        button->graphics().endFill();
        // The platform's cancel button, the first, is the one in bold.
        auto caption = label(buttons[i], buttonWidth - 8 * u, TITLE_SIZE * u, i == 0 && buttons.size() > 1, BUTTON_INK);
        caption->setX(4 * u);
        caption->setY((buttonsHeight - caption->height()) / 2);
        button->addChild(caption);
        button->setX(buttonWidth * static_cast<double>(i));
        button->setY(y);
        button->setButtonMode(true);
        const auto index = static_cast<unsigned>(i);
        button->addEventListener(rt::MouseEvent::CLICK, weak, [weak, answer, index, uncover] {
            auto self = weak.lock();
            if (!self || !self->parent())
                return;
            // The parent check above lets a second tap do nothing. Removal and uncover() come
            // before the callback, so that if it opens another alert, that one finds the overlays
            // on the stage and covers them itself.
            self->parent()->removeChild(self);
            uncover();
            if (*answer)
                (*answer)(index);
        });
        box->addChild(button);
    }
    box->setX(std::round((w - boxWidth) / 2));
    box->setY(std::round((h - (y + buttonsHeight)) / 2));

    stage->addChild(alert);
    // What the game puts on the stage later goes under the alert, as under a phone's.
    alert->addEventListener(rt::Event::ENTER_FRAME, weak, [weak, cover] {
        auto self = weak.lock();
        auto parent = self ? self->parent() : nullptr;
        if (!parent)
            return;
        if (parent->getChildIndex(self) != parent->numChildren() - 1)
            parent->setChildIndex(self, parent->numChildren() - 1);
        // Catches overlays put on the stage since the last frame. The parent check above keeps a
        // dismissed alert that someone still holds from taking them off again.
        cover();
    });
    return alert;
}

} // namespace brimble
