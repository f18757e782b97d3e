/*
 * Runs checkLayout over small stages built in memory and compares the issues it returns with what
 * was planted. The main test is a table: each case starts from one faultless screen, adds its own
 * objects on top, is drawn by the renderer, and must then give either no issue or exactly one with
 * the expected path and rule. The cases that expect nothing matter as much as the faults, since
 * they pin down where a rule must stay silent. Two smaller tests cover how the label distance
 * scales with the stage width and the contrast formula itself.
 */
#include "ui/LayoutChecks.h"

#include "render/Renderer.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/ManualLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using namespace brimble;

// Builds a named text field at size 26 with a fixed box. The box is never fitted to the words, so
// a case causes clipping simply by passing a width or height too small for them.
std::shared_ptr<rt::TextField> label(
    std::string_view name, std::string_view text, std::uint32_t color, double x, double y, double w, double h)
{
    auto f = rt::TextField::create();
    f->setName(std::string(name));
    rt::TextFormat format;
    format.size = 26;
    format.color = color;
    // The default format goes in before the text, so it is already in place when setText adds the
    // words.
    f->setDefaultTextFormat(format);
    f->setX(x);
    f->setY(y);
    f->setWidth(w);
    f->setHeight(h);
    f->setText(text);
    return f;
}

// The shape is drawn from its own (0, 0) and then moved, so children are placed from the box's top
// left corner: a caption at (20, 24) in a box at (20, 100) stands at (40, 124) in the parent. It
// has no listener; a case that needs a tappable box adds one.
std::shared_ptr<rt::Sprite> box(std::string_view name, std::uint32_t color, double x, double y, double w, double h)
{
    auto s = rt::Sprite::create();
    s->setName(std::string(name));
    s->graphics().beginFill(color);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    s->setX(x);
    s->setY(y);
    return s;
}

// A tappable square showing an arrow: a mark that tells what the tap does.
std::shared_ptr<rt::Sprite> arrowButton(std::string_view name, double x, double y)
{
    // The white line goes from (20, 15) to the point (40, 30) and back to (20, 45), an arrow head
    // pointing right inside the 60 by 60 square. The empty listener is enough to make the square
    // count as taking taps, and the second colour keeps it from counting as blank.
    auto button = box(name, 0x00A1D6, x, y, 60, 60);
    button->graphics().lineStyle(4, 0xFFFFFF);
    button->graphics().moveTo(20, 15);
    button->graphics().lineTo(40, 30);
    button->graphics().lineTo(20, 45);
    button->addEventListener(rt::MouseEvent::CLICK, [] {});
    return button;
}

// A list row of the given name with its text, 640 wide.
std::shared_ptr<rt::Sprite> row(std::string_view name, double y)
{
    // The row itself takes no taps. Cases add a listener to it or to a child, which is what the
    // row-tap-fraction rule tells apart.
    auto r = box(name, 0xFFFFFF, 0, y, 640, 90);
    r->addChild(label("reasonText", "It is offensive", 0x4C626D, 20, 25, 400, 40));
    return r;
}

// A centred body wrapped to a long line and a short last one, as a popup's message wraps.
std::shared_ptr<rt::TextField> wrappedBody()
{
    // The field is 600 wide, so the message needs more than one line. Callers read the last line's
    // metrics to place a button beside or over its letters, so changing the words or the width
    // moves those buttons as well.
    auto body = label("body", "Show your friends the songs you love and the playlists you know best. Ready?", 0x4C626D,
        20, 400, 600, 110);
    body->setMultiline(true);
    body->setWordWrap(true);
    rt::TextFormat centred;
    centred.align = "center";
    body->setTextFormat(centred);
    return body;
}

// The text is left empty on purpose: the rule on labels looks at empty input fields, and the
// caller decides whether a label or hint stands near.
std::shared_ptr<rt::TextField> inputField(std::string_view name, double x, double y)
{
    auto f = label(name, "", 0x4C626D, x, y, 300, 50);
    f->setType("input");
    return f;
}

// A small screen as a player sees it: a readable caption on a card, a button well inside the
// stage, and a picture in its holder.
void sound(rt::Stage& stage)
{
    // The card ends at y 320, so most cases plant their objects from y 380 down, where they
    // neither cover nor touch it. Anything added here is present in every case of the table, so it
    // has to pass all the rules.
    auto card = box("card", 0xFFFFFF, 20, 20, 600, 300);
    card->addChild(label("title", "Hello", 0x4C626D, 20, 20, 300, 40));
    auto button = box("play", 0x00A1D6, 20, 100, 300, 88);
    button->addChild(label("caption", "Play", 0xFFFFFF, 20, 24, 260, 40));
    button->addEventListener(rt::MouseEvent::CLICK, [] {});
    card->addChild(button);
    // The bitmap fills the whole 90 by 90 holder. Without it the holder would be reported as a
    // placeholder picture, as the userPicture case shows.
    auto holder = box("friendsPicture", 0xD4E2EB, 400, 20, 90, 90);
    holder->addChild(rt::Bitmap::create(rt::BitmapData::create(90, 90, false, 0x336699)));
    card->addChild(holder);
    stage.addChild(card);
}

// To add a rule, plant one fault that breaks only that rule, and add a near miss that must pass. A
// plant that breaks two rules fails the test, because exactly one issue is allowed.
TEST(LayoutChecks, EachRuleFailsOnItsPlantedFaultAndASoundScreenPasses)
{
    // An empty path means the case expects no issue, and its rule is then not looked at. The
    // options default to every rule with the pictures settled, so only cases that need something
    // else name them.
    struct Case {
        const char* name;
        std::function<void(rt::Stage&)> plant;
        const char* path; // empty: no issue at all
        std::string_view rule;
        LayoutCheckOptions options {};
    } cases[] = {
        {"a sound screen", [](rt::Stage&) {}, "", {}},
        {"a name wider than its field",
            [](rt::Stage& s) { s.addChild(label("friendsName", "Bartholomew Fitzgerald", 0x4C626D, 20, 400, 60, 40)); },
            "root.friendsName", LayoutRule::TextClipped},
        {"a lone capital whose descent runs into the bottom gutter",
            [](rt::Stage& s) {
                // label() sets size 26, so the smaller format is put on the letter afterwards,
                // giving size 20 in a field 25 high.
                auto letter = label("letter", "A", 0x4C626D, 20, 400, 40, 25);
                rt::TextFormat small;
                small.size = 20;
                letter->setTextFormat(small);
                s.addChild(letter);
            },
            "", {}},
        {"a caption taller than its field",
            [](rt::Stage& s) { s.addChild(label("caption", "Tall", 0x4C626D, 20, 400, 300, 12)); }, "root.caption",
            LayoutRule::TextClipped},
        {"a wrapped text whose second line falls below its field",
            [](rt::Stage& s) {
                // With wrapping on, the width cannot clip the words; the height of 40 holds one
                // line of size 26 and not two. This shows that wrapping excuses a wide text but
                // not a tall one.
                auto note
                    = label("pendingRequests", "Love movies too? Get the movie quiz!", 0x4C626D, 20, 400, 300, 40);
                note->setMultiline(true);
                note->setWordWrap(true);
                s.addChild(note);
            },
            "root.pendingRequests", LayoutRule::TextClipped},
        {"a page half off the right of the stage",
            [](rt::Stage& s) {
                // The page runs from x 400 to 880 on a stage 640 wide, so 240 of its 480 units are
                // cut off. It is also a drawn panel past the edge and has no caption, yet only the
                // tappable rule may report it: one fault must not be listed several times.
                auto page = box("page", 0xFFFFFF, 400, 400, 480, 200);
                page->addEventListener(rt::MouseEvent::CLICK, [] {});
                s.addChild(page);
            },
            "root.page", LayoutRule::TappableOffStage},
        {"rows scrolled out of a list's window",
            [](rt::Stage& s) {
                // The window shows the list's y 300 to 700 at stage y 200 to 600. The row at 0 is
                // fully out of it, the row at 250 is cut by its top, and the row at 500 fits
                // exactly. Being cut by a scroll window is normal for a list, so none of them is a
                // fault.
                auto list = box("list", 0xFFFFFF, 0, 200, 640, 1200);
                list->setScrollRect(rt::Rectangle(0, 300, 640, 400));
                for (double y : {0.0, 250.0, 500.0}) {
                    auto row = box("row", 0xFFFFFF, 20, y, 600, 200);
                    row->addEventListener(rt::MouseEvent::CLICK, [] {});
                    list->addChild(row);
                }
                s.addChild(list);
            },
            "", {}},
        {"a list whose window starts above the stage",
            [](rt::Stage& s) {
                // Here the window itself starts at stage y -100, so the row's upper 100 units lie
                // above the stage and no scrolling brings them in. The issue names the row, which
                // has the listener, and not the list.
                auto list = box("list", 0xFFFFFF, 0, -100, 640, 1200);
                list->setScrollRect(rt::Rectangle(0, 0, 640, 400));
                auto row = box("row", 0xFFFFFF, 20, 0, 600, 200);
                row->addEventListener(rt::MouseEvent::CLICK, [] {});
                list->addChild(row);
                s.addChild(list);
            },
            "root.list.row", LayoutRule::TappableOffStage},
        {"white on the light background",
            [](rt::Stage& s) { s.addChild(label("answer", "Artist", 0xFFFFFF, 20, 400, 300, 40)); }, "root.answer",
            LayoutRule::LowContrast},
        {"white on a pale button that stands disabled, and on the same button enabled",
            [](rt::Stage& s) {
                // Both buttons have white on the same pale blue, a ratio of about 1.7. The first
                // stops on the frame labelled "disabled" and must pass; the second stops on
                // "normal" and must be reported. The single expected issue therefore proves both
                // halves.
                auto timeline = std::make_shared<rt::Timeline>();
                timeline->totalFrames = 2;
                timeline->labels = {{"normal", 1}, {"disabled", 2}};
                for (int frame : {2, 1}) {
                    auto button = rt::MovieClip::create(timeline);
                    button->setName(frame == 2 ? "goButton" : "sendButton");
                    button->graphics().beginFill(0x80D0EB);
                    button->graphics().drawRect(0, 0, 300, 88);
                    button->graphics().endFill();
                    button->addChild(label("textfield", "Go", 0xFFFFFF, 20, 24, 260, 40));
                    button->setX(20);
                    button->setY(frame == 2 ? 400 : 600);
                    button->gotoAndStop(frame);
                    s.addChild(button);
                }
            },
            "root.sendButton.textfield", LayoutRule::LowContrast},
        {"dark yellow on yellow",
            [](rt::Stage& s) {
                // The two yellows have a ratio of about 1.5, half the default minimum. The colour
                // that counts is the badge's, drawn behind the text, and not the stage's.
                auto badge = box("badge", 0xFDC83D, 20, 400, 300, 60);
                badge->addChild(label("amount", "250", 0xD9A21B, 10, 10, 200, 40));
                s.addChild(badge);
            },
            "root.badge.amount", LayoutRule::LowContrast},
        {"a shadow under its text",
            [](rt::Stage& s) {
                // The shadow has the very colour of the stage, so on its own it would have a
                // contrast of 1, and it overlaps the other text. It passes both rules because the
                // same words are drawn over it, shifted by two units.
                s.addChild(label("underTextfield", "You won", 0xE8F0F4, 22, 402, 300, 40));
                s.addChild(label("textfield", "You won", 0x4C626D, 20, 400, 300, 40));
            },
            "", {}},
        {"white on the glow, over its dark shadow",
            [](rt::Stage& s) {
                // White on this glow reaches only about 2.1, below the default minimum of 3.0. The
                // dark copy beneath, two units to the right and down, is what makes the letters
                // readable, so no issue is expected. The shadow has to be added first, or it would
                // cover the white letters.
                auto glow = box("glow", 0x33C0E4, 0, 380, 640, 100);
                glow->addChild(label("textfield2", "Pop Parade", 0x116785, 22, 22, 300, 40));
                glow->addChild(label("textfield", "Pop Parade", 0xFFFFFF, 20, 20, 300, 40));
                s.addChild(glow);
            },
            "", {}},
        {"a count's old and new number in one slot",
            [](rt::Stage& s) {
                // The two numbers share one box and colour, and nothing opaque lies between them,
                // so both show at once. The issue is reported on the later one, which is drawn on
                // top.
                auto slot = box("userCounter", 0xFFFFFF, 20, 400, 80, 50);
                slot->addChild(label("previous", "4", 0x116785, 0, 4, 80, 42));
                slot->addChild(label("next", "5", 0x116785, 0, 4, 80, 42));
                s.addChild(slot);
            },
            "root.userCounter.next", LayoutRule::TextOverText},
        {"a page laid over the page it replaces, their titles in one colour",
            [](rt::Stage& s) {
                // Both titles land at (20, 400) in one colour, and the picker has the stage's own
                // colour. Looking at the drawn pixels alone, the old title would seem to be still
                // there; the opaque page between them is what hides it.
                s.addChild(label("header1", "Here are your 4", 0x4C626D, 20, 400, 400, 40));
                auto page = box("picker", 0xE8F0F4, 0, 380, 640, 200);
                page->addChild(label("headerText", "Pick a playlist", 0x4C626D, 20, 20, 400, 40));
                s.addChild(page);
            },
            "", {}},
        {"a caption covered by a button",
            [](rt::Stage& s) {
                // The button spans x 10 to 330 and y 390 to 450, the whole of the text's box. A
                // text that is fully covered is not seen at all, so it is no fault; a partly
                // covered one is, as in the weekText case.
                s.addChild(label("waitingTextfield", "Waiting", 0x7C828D, 20, 400, 300, 40));
                s.addChild(box("action", 0x00A1D6, 10, 390, 320, 60));
            },
            "", {}},
        {"a faint text behind a popup's veil, and one on the popup",
            [](rt::Stage& s) {
                // White on the light stage would be reported if it stood uncovered, as in the
                // answer case. Under the veil it belongs to the screen behind the popup and is
                // passed over, while yellow on the white popup, about 1.5, is still reported.
                s.addChild(label("behind", "Send", 0xFFFFFF, 20, 400, 300, 40));
                s.addChild(box("veil", 0x000000, 0, 0, 640, 960));
                // The veil is the child added last, so it is fetched by the highest index. This
                // has to come before the popup is added.
                s.getChildAt(s.numChildren() - 1)->setAlpha(0.5);
                auto popup = box("popup", 0xFFFFFF, 40, 600, 560, 200);
                popup->addChild(label("body", "Stickers", 0xFDC83D, 20, 20, 300, 40));
                s.addChild(popup);
            },
            "root.popup.body", LayoutRule::LowContrast},
        {"an empty picture holder", [](rt::Stage& s) { s.addChild(box("userPicture", 0xD4E2EB, 20, 400, 90, 90)); },
            "root.userPicture", LayoutRule::PlaceholderPicture},
        {"an empty holder while pictures still load",
            [](rt::Stage& s) { s.addChild(box("userPicture", 0xD4E2EB, 20, 400, 90, 90)); }, "", {},
            LayoutCheckOptions {false}},
        {"a blue square that takes taps and shows nothing",
            [](rt::Stage& s) {
                auto share = box("shareButton", 0x00A1D6, 20, 400, 80, 80);
                share->addEventListener(rt::MouseEvent::CLICK, [] {});
                s.addChild(share);
            },
            "root.shareButton", LayoutRule::BlankTappable},
        {"a blue speech bubble that takes taps and shows nothing on it",
            [](rt::Stage& s) {
                // A hit area drawn clear over its box, the body and its tail one blue.
                auto chat = rt::Sprite::create();
                chat->setName("chatButton");
                // The clear rectangle is 88 high and so reaches the tip of the tail, while the
                // bubble's body ends at 68. Having alpha 0, it must not count as a second colour
                // or a mark.
                chat->graphics().beginFill(0x00A1D6, 0);
                chat->graphics().drawRect(0, 0, 150, 88);
                chat->graphics().endFill();
                chat->graphics().beginFill(0x00A1D6);
                chat->graphics().drawRoundRect(0, 0, 150, 68, 35, 35);
                // The tail starts and ends at y 61 to 63, inside the body, so it joins it into one
                // shape whose only feature is the small point below.
                chat->graphics().moveTo(33, 61);
                chat->graphics().lineTo(27, 88);
                chat->graphics().lineTo(67, 63);
                chat->graphics().lineTo(33, 61);
                chat->graphics().endFill();
                chat->setX(20);
                chat->setY(400);
                chat->addEventListener(rt::MouseEvent::CLICK, [] {});
                s.addChild(chat);
            },
            "root.chatButton", LayoutRule::BlankTappable},
        {"buttons whose outline or second colour is their mark: a star, a heart, a pill with a bubble",
            [](rt::Stage& s) {
                auto star = rt::Sprite::create();
                star->setName("favourite");
                star->graphics().beginFill(0xFDC83D);
                for (int i = 0; i <= 10; ++i) {
                    // Eleven points, 36 degrees apart, starting straight up, alternate between
                    // radius 40 and 17: point 0 is (40, 0), point 1 about (50, 26). The i % 10
                    // makes point 10 equal to point 0, which closes the star.
                    const double a = -1.5707963 + 3.14159265 * (i % 10) / 5, r = i % 2 ? 17 : 40;
                    if (i == 0)
                        star->graphics().moveTo(40 + r * std::cos(a), 40 + r * std::sin(a));
                    else
                        star->graphics().lineTo(40 + r * std::cos(a), 40 + r * std::sin(a));
                }
                star->graphics().endFill();
                star->setX(20);
                star->setY(400);
                star->addEventListener(rt::MouseEvent::CLICK, [] {});
                s.addChild(star);
                auto heart = rt::Sprite::create();
                heart->setName("like");
                // The heart has one colour, two circles with a point at (40, 76), so only its
                // outline can tell the checker that it is a mark.
                heart->graphics().beginFill(0xE5484D);
                heart->graphics().drawCircle(24, 26, 18);
                heart->graphics().drawCircle(56, 26, 18);
                heart->graphics().moveTo(7, 34);
                heart->graphics().lineTo(40, 76);
                heart->graphics().lineTo(73, 34);
                heart->graphics().lineTo(40, 24);
                heart->graphics().endFill();
                heart->setX(140);
                heart->setY(400);
                heart->addEventListener(rt::MouseEvent::CLICK, [] {});
                s.addChild(heart);
                // This button passes by its second colour: the white bubble inside the blue. The
                // chatButton of the case above has a similar bubble in the button's own blue and
                // is reported.
                auto chat = box("chatButton", 0x00A1D6, 260, 400, 130, 70);
                chat->graphics().beginFill(0xFFFFFF);
                chat->graphics().drawRoundRect(43, 18, 43, 27, 18, 18);
                chat->graphics().moveTo(53, 42);
                chat->graphics().lineTo(50, 53);
                chat->graphics().lineTo(65, 43);
                chat->graphics().endFill();
                chat->addEventListener(rt::MouseEvent::CLICK, [] {});
                s.addChild(chat);
            },
            "", {}},
        {"a button showing its mark, and a veil that closes its popup",
            [](rt::Stage& s) {
                // The veil takes taps and shows neither caption nor mark, just like the blank
                // square, but it covers the whole stage. The arrow button is added after it so
                // that it is drawn on top.
                auto veil = box("veil", 0x000000, 0, 0, 640, 960);
                veil->setAlpha(0.3);
                veil->addEventListener(rt::MouseEvent::CLICK, [] {});
                s.addChild(veil);
                s.addChild(arrowButton("next", 20, 400));
            },
            "", {}},
        {"a page standing half a stage to the right",
            [](rt::Stage& s) {
                // The page reaches x 960, 320 past the right edge. It has no listener, so the
                // content rule reports it and not the tappable one. The title's letters start at x
                // 340 and stay on the stage, which leaves the page as the only issue.
                auto page = box("concertPage", 0xFFFFFF, 320, 400, 640, 300);
                page->addChild(label("title", "Concert", 0x4C626D, 20, 20, 600, 40));
                s.addChild(page);
            },
            "root.concertPage", LayoutRule::ContentOffStage},
        {"a title whose words run past the stage's left edge",
            [](rt::Stage& s) { s.addChild(label("title", "Concert", 0x4C626D, -40, 400, 300, 40)); }, "root.title",
            LayoutRule::ContentOffStage},
        {"a band wider than the stage behind its text",
            [](rt::Stage& s) {
                // The band runs from -20 to 660, past both edges, as a background does that fills
                // the width. Its text starts at x 20, so nothing to read is lost.
                auto band = box("band", 0xFFFFFF, -20, 400, 680, 80);
                band->addChild(label("title", "Concert", 0x4C626D, 40, 20, 300, 40));
                s.addChild(band);
            },
            "", {}},
        {"a box drawn over part of a text",
            [](rt::Stage& s) {
                // The box is added after the text and covers x 10 to 60, the start of the words,
                // leaving the rest readable. That partial cover is the fault.
                s.addChild(label("weekText", "Your week", 0x4C626D, 20, 400, 300, 40));
                s.addChild(box("greyBox", 0xD4E2EB, 10, 410, 50, 20));
            },
            "root.weekText", LayoutRule::TextCovered},
        {"a button just after a centred body's short last line",
            [](rt::Stage& s) {
                auto body = wrappedBody();
                s.addChild(body);
                // The line's x plus its width gives the right end of its letters, counted from the
                // field's left. The button starts 10 units after that, still inside the 600 wide
                // field, so the rule has to measure the letters of each line and not the field's
                // box.
                const rt::TextLineMetrics last = body->getLineMetrics(body->numLines() - 1);
                s.addChild(box("moreInfoButton", 0x00A1D6, body->x() + last.x + last.width + 10,
                    body->y() + body->textHeight() - 30, 30, 30));
            },
            "", {}},
        {"a button over the letters of a centred body's short last line",
            [](rt::Stage& s) {
                auto body = wrappedBody();
                s.addChild(body);
                // The same layout, but the 30 wide button now ends where the letters end and so
                // hides the last 30 units of the line. Together with the case above it brackets
                // the limit from both sides.
                const rt::TextLineMetrics last = body->getLineMetrics(body->numLines() - 1);
                s.addChild(box("moreInfoButton", 0x00A1D6, body->x() + last.x + last.width - 30,
                    body->y() + body->textHeight() - 30, 30, 30));
            },
            "root.body", LayoutRule::TextCovered},
        {"a list row that opens only from its arrow",
            [](rt::Stage& s) {
                // The arrow covers 60 by 60 of a row of 640 by 90, one sixteenth of its area, and
                // the row has no listener. The issue is reported on the row, since that is what a
                // player expects to tap.
                auto r = row("reasonRow", 400);
                r->addChild(arrowButton("arrow", 570, 15));
                s.addChild(r);
            },
            "root.reasonRow", LayoutRule::RowTapFraction},
        {"a row that takes taps itself, and a row with a captioned button",
            [](rt::Stage& s) {
                // The first row has the same small arrow but also its own listener, so a tap
                // anywhere works. In the second, only 140 by 70 units take taps, about a sixth of
                // the row, but the button's caption says that it does something of its own.
                auto whole = row("reasonRow", 400);
                whole->addChild(arrowButton("arrow", 570, 15));
                whole->addEventListener(rt::MouseEvent::CLICK, [] {});
                s.addChild(whole);
                auto friendRow = row("friendRow", 500);
                auto play = box("play", 0x00A1D6, 480, 10, 140, 70);
                play->addChild(label("caption", "Play", 0xFFFFFF, 20, 15, 100, 40));
                play->addEventListener(rt::MouseEvent::CLICK, [] {});
                friendRow->addChild(play);
                s.addChild(friendRow);
            },
            "", {}},
        {"a row whose player's photo opens the player, and a row drawn just under a title's descent",
            [](rt::Stage& s) {
                // The photo is a picture with its own meaning, so its small tap area does not
                // count against the row. The row starts at y 382 and covers the lower half of the
                // title's box, 360 to 404. No letter of "Online" goes below the baseline, and the
                // case expects this overlap to pass.
                auto r = row("friendRow", 382);
                auto photo = rt::Sprite::create();
                photo->addChild(rt::Bitmap::create(rt::BitmapData::create(80, 80, false, 0x336699)));
                photo->setX(540);
                photo->setY(5);
                photo->addEventListener(rt::MouseEvent::CLICK, [] {});
                r->addChild(photo);
                s.addChild(label("tabTitle", "Online", 0x4C626D, 20, 360, 300, 44));
                s.addChild(r);
            },
            "", {}},
        {"an empty name field with nothing saying what it takes",
            [](rt::Stage& s) { s.addChild(inputField("firstName", 20, 400)); }, "root.firstName",
            LayoutRule::UnlabelledField},
        {"empty fields with a label above, a label to the left and a hint inside",
            [](rt::Stage& s) {
                // The three ways to label a field, one each: a label whose box ends at y 400 where
                // the field starts, one ending 10 units to the left of its field, and a hint lying
                // within the field's own box.
                s.addChild(label("firstNameLabel", "First name", 0x4C626D, 20, 360, 300, 40));
                s.addChild(inputField("firstName", 20, 400));
                s.addChild(label("cityLabel", "City", 0x4C626D, 20, 500, 100, 40));
                s.addChild(inputField("city", 130, 495));
                s.addChild(inputField("email", 20, 600));
                s.addChild(label("emailHint", "Your e-mail", 0x7C828D, 22, 605, 250, 40));
            },
            "", {}},
        {"only the rules asked for run",
            [](rt::Stage& s) {
                // Two faults are planted, an unlabelled field and a title running off the left
                // edge. Exactly one issue is expected, so the test fails if the list of rules is
                // ignored.
                s.addChild(inputField("firstName", 20, 400));
                s.addChild(label("title", "Concert", 0x4C626D, -40, 500, 300, 40));
            },
            "root.title", LayoutRule::ContentOffStage,
            LayoutCheckOptions {.rules = {std::string(LayoutRule::ContentOffStage)}}},
        {"a name that reads undefined",
            [](rt::Stage& s) { s.addChild(label("friendsName", "undefined", 0x4C626D, 20, 400, 300, 40)); },
            "root.friendsName", LayoutRule::UnfilledText},
        {"a score that reads NaN",
            [](rt::Stage& s) { s.addChild(label("userScore", "NaN pts", 0x4C626D, 20, 400, 300, 40)); },
            "root.userScore", LayoutRule::UnfilledText},
        {"a message that reads null",
            [](rt::Stage& s) { s.addChild(label("latestMessage", "null", 0x4C626D, 20, 400, 300, 40)); },
            "root.latestMessage", LayoutRule::UnfilledText},
        {"a record shown as an object",
            [](rt::Stage& s) { s.addChild(label("genre", "[object Object]", 0x4C626D, 20, 400, 400, 40)); },
            "root.genre", LayoutRule::UnfilledText},
        {"a key of the English table",
            [](rt::Stage& s) { s.addChild(label("title", "LOADING_DATA", 0x4C626D, 20, 400, 400, 40)); }, "root.title",
            LayoutRule::UnfilledText},
        {"a placeholder left in its sentence",
            [](rt::Stage& s) { s.addChild(label("body", "{name} won the round", 0x4C626D, 20, 400, 400, 40)); },
            "root.body", LayoutRule::UnfilledText},
        {"capitals that are no key, a key that reads as itself, a word holding null, and a count in braces",
            [](rt::Stage& s) {
                // Near misses of the unfilled-text rule: the look of a key is not enough without
                // an entry in the table, "null" counts only as a word of its own, and a number in
                // braces is not a placeholder's name.
                s.addChild(label("badge", "NEW_SONGS_XYZ", 0x4C626D, 20, 400, 400, 40));
                s.addChild(label("textfield", "SMS", 0x4C626D, 20, 600, 400, 40));
                s.addChild(label("reason", "Annulled by {3}", 0x4C626D, 20, 500, 400, 40));
            },
            "", {}},
        {"a blue bar across the page with no caption",
            [](rt::Stage& s) {
                // The caption's field exists but is empty, so the bar must be judged by words that
                // show and not by having a text field as a child.
                auto bar = box("button", 0x00A1D6, 120, 700, 400, 88);
                bar->addChild(label("textfield", "", 0xFFFFFF, 20, 24, 360, 40));
                bar->addEventListener(rt::MouseEvent::CLICK, [] {});
                s.addChild(bar);
            },
            "root.button", LayoutRule::BlankTappable},
        {"a bar whose caption the art lays over it from beside it",
            [](rt::Stage& s) {
                // The caption is the bar's sibling, not its child, and lies within the bar's
                // bounds: x 140 to 500 in 120 to 520. The checker has to find captions by where
                // they are drawn.
                auto bar = box("closeButton", 0x00A1D6, 120, 700, 400, 88);
                bar->addEventListener(rt::MouseEvent::CLICK, [] {});
                s.addChild(bar);
                s.addChild(label("closeText", "Great!", 0xFFFFFF, 140, 724, 360, 40));
            },
            "", {}},
        {"a name cut by the side of its window",
            [](rt::Stage& s) {
                // The field is 400 wide and holds the whole name, so text-clipped stays silent.
                // The window ends at 150 and cuts through the letters, which only the text-cut
                // rule sees.
                auto strip = rt::Sprite::create();
                strip->setName("strip");
                strip->setY(400);
                strip->setScrollRect(rt::Rectangle(0, 0, 150, 60));
                strip->addChild(label("friendName", "Bartholomew Fitzgerald", 0x4C626D, 0, 0, 400, 40));
                s.addChild(strip);
            },
            "root.strip.friendName", LayoutRule::TextCut},
        {"a tile of a strip scrolled part-way out of its window",
            [](rt::Stage& s) {
                // The tile runs from x 560 to 740 and the window ends at 640, so the tile is cut
                // together with its title. That is how a strip looks while scrolling; the name in
                // the case above stands on no tile of its own and is reported.
                auto strip = rt::Sprite::create();
                strip->setName("strip");
                strip->setY(400);
                strip->setScrollRect(rt::Rectangle(0, 0, 640, 200));
                auto tile = box("tile", 0xFFFFFF, 560, 0, 180, 180);
                tile->addChild(label("title", "90's Blues", 0x4C626D, 10, 130, 160, 40));
                strip->addChild(tile);
                s.addChild(strip);
            },
            "", {}},
        {"a caption running out of its panel",
            [](rt::Stage& s) {
                // The field reaches 90 units past the panel's right side, and the words need more
                // than the 110 the panel leaves them. The panel has no mask, so the letters are
                // drawn whole, partly on the stage behind.
                auto panel = box("badge", 0xFFFFFF, 20, 400, 120, 60);
                panel->addChild(label("amount", "Play with", 0x4C626D, 10, 10, 200, 40));
                s.addChild(panel);
            },
            "root.badge.amount", LayoutRule::TextCut},
        {"a header with no title",
            [](rt::Stage& s) {
                // The back button's arrow makes it a proper button, but a mark is no title, so the
                // header is still reported.
                auto header = box("header", 0x00A1D6, 0, 0, 640, 100);
                header->addChild(arrowButton("backButton", 10, 20));
                s.addChild(header);
            },
            "root.header", LayoutRule::UntitledBar},
        {"a header with its title, and one whose title is laid over it",
            [](rt::Stage& s) {
                // The first title is a child of its header, the second a sibling drawn over
                // popupHeader at y 630 to 670, within 600 to 700. Both have to count.
                auto header = box("header", 0x00A1D6, 0, 0, 640, 100);
                header->addChild(label("title", "Settings", 0xFFFFFF, 100, 30, 300, 40));
                s.addChild(header);
                s.addChild(box("popupHeader", 0x00A1D6, 0, 600, 640, 100));
                s.addChild(label("headerText", "No events", 0xFFFFFF, 100, 630, 300, 40));
            },
            "", {}},
        {"a letter heading over no row",
            [](rt::Stage& s) {
                auto list = rt::Sprite::create();
                list->setName("list");
                list->setY(400);
                double y = 0;
                // The items stack to A at 0, its row at 40, B at 130, C at 170 and C's row at 210.
                // B is followed directly by another heading, so it alone has an empty group.
                for (const char* part : {"letterTabA", "row", "letterTabB", "letterTabC", "row"}) {
                    const bool tab = std::string_view(part).starts_with("letterTab");
                    auto item = box(part, 0xFFFFFF, 0, y, 640, tab ? 40 : 90);
                    // "letterTab" has nine letters, so substr(9) leaves the heading's own letter:
                    // "letterTabB" shows "B".
                    item->addChild(
                        label("text", tab ? std::string(part).substr(9) : "Margot Finch", 0x4C626D, 20, 0, 300, 36));
                    list->addChild(item);
                    y += tab ? 40 : 90;
                }
                s.addChild(list);
            },
            "root.list.letterTabB", LayoutRule::EmptyGroup},
        {"faults that nobody sees",
            [](rt::Stage& s) {
                // Shown, this text would be both clipped by its 60 wide field and too faint on the
                // light stage; the holder below would be an empty picture. Being hidden or fully
                // transparent must silence every rule.
                auto hidden = label("hidden", "Bartholomew Fitzgerald", 0xFFFFFF, 20, 400, 60, 40);
                hidden->setVisible(false);
                s.addChild(hidden);
                auto clear = box("userPicture", 0xD4E2EB, 20, 500, 90, 90);
                clear->setAlpha(0);
                s.addChild(clear);
            },
            "", {}},
    };
    for (auto& c : cases) {
        // Each case gets its own loop, renderer and stage, so nothing planted carries over. The
        // loop is declared first and is therefore destroyed after the other two.
        rt::testing::ManualLoop loop;
        Renderer renderer;
        auto stage = rt::Stage::create(640, 960);
        stage->setColor(0xE8F0F4);
        sound(*stage);
        c.plant(*stage);
        // The frame has to be drawn after everything is planted and before the check, which
        // compares the stage with it. A change to the stage between the two would leave them out
        // of step.
        auto frame = renderer.renderStage(*stage);
        auto issues = checkLayout(*stage, *frame, "planted", c.options);
        // Every unwanted issue is listed, not just counted, so a rule that has become too strict
        // shows what it caught.
        if (std::string_view(c.path).empty()) {
            for (auto& i : issues)
                ADD_FAILURE() << c.name << ": " << i.toString();
            continue;
        }
        // An ASSERT leaves the whole test, so a wrong count here also skips the cases after it. It
        // has to stop, because the lines below read issues[0].
        ASSERT_EQ(issues.size(), 1u) << c.name << ": " << (issues.empty() ? "(none)" : issues[0].toString());
        EXPECT_EQ(issues[0].screen, "planted") << c.name;
        EXPECT_EQ(issues[0].path, c.path) << c.name;
        EXPECT_EQ(issues[0].rule, c.rule) << c.name << ": " << issues[0].toString();
    }
}

// A screen's art is laid out 640 units wide and scaled to the stage: a label stands as close to
// its field on a phone 1080 pixels wide as on a 640-pixel one.
TEST(LayoutChecks, AFieldsLabelIsCloseByTheArtsUnitsOnEveryStageWidth)
{
    // The label's box ends at y 440, so a gap of 40 puts the field at 480 and a gap of 120 at 560.
    // The limit of the rule lies somewhere between the two.
    struct Case {
        double gap; // between the label's box and the field, in the art's units
        bool labelled;
    } cases[] = {{40, true}, {120, false}};
    for (double width : {640.0, 1080.0}) {
        for (const Case& c : cases) {
            rt::testing::ManualLoop loop;
            Renderer renderer;
            // At 1080 the scale is 1.6875, so the gap of 40 becomes 67.5 pixels and the gap of 120
            // becomes 202.5. A limit counted in stage pixels would shift between the two widths;
            // the same result is required on both.
            const double scale = width / 640;
            auto stage = rt::Stage::create(width, 960 * scale);
            stage->setColor(0xE8F0F4);
            auto screen = rt::Sprite::create();
            screen->setName("screen");
            // Only the screen sprite is scaled, so its children keep their art units, as on a real
            // stage. Its name also becomes part of the expected path.
            screen->setScaleX(scale);
            screen->setScaleY(scale);
            screen->addChild(label("description", "Your free message of the day", 0x4C626D, 20, 400, 500, 40));
            screen->addChild(inputField("message", 20, 440 + c.gap));
            stage->addChild(screen);
            auto frame = renderer.renderStage(*stage);
            auto issues = checkLayout(*stage, *frame, "planted");
            const std::string at = "a label " + std::to_string(int(c.gap)) + " units above on a stage "
                + std::to_string(int(width)) + " wide";
            if (c.labelled) {
                for (auto& i : issues)
                    ADD_FAILURE() << at << ": " << i.toString();
            } else {
                ASSERT_EQ(issues.size(), 1u) << at;
                EXPECT_EQ(issues[0].path, "root.screen.message") << at;
                EXPECT_EQ(issues[0].rule, LayoutRule::UnlabelledField) << at;
            }
        }
    }
}

TEST(LayoutChecks, ContrastIsWcagsRatio)
{
    // Black on white is the largest ratio, (1 + 0.05) / (0 + 0.05) = 21, and a colour against
    // itself is the smallest, 1.
    EXPECT_NEAR(contrastRatio(0x000000, 0xFFFFFF), 21, 1e-9);
    EXPECT_NEAR(contrastRatio(0x4C626D, 0x4C626D), 1, 1e-9);
    // White on the blue of the buttons gives 1.05 / 0.353, just under the default minimum of 3.0.
    // The table still expects captions in this pair, such as "Play" on the faultless screen, to
    // pass, so keep both in mind when changing the minimum.
    EXPECT_NEAR(contrastRatio(0xFFFFFF, 0x00A1D6), 2.97, 0.01);
}

} // namespace
