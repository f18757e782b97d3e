#include "ui/LayoutChecks.h"

#include "render/Renderer.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/ManualLoop.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace brimble;

std::shared_ptr<rt::TextField> label(std::string_view name, std::string_view text, std::uint32_t color, double x, double y,
    double w, double h)
{
    auto f = rt::TextField::create();
    f->setName(std::string(name));
    rt::TextFormat format;
    format.size = 26;
    format.color = color;
    f->setDefaultTextFormat(format);
    f->setX(x);
    f->setY(y);
    f->setWidth(w);
    f->setHeight(h);
    f->setText(text);
    return f;
}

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

// A small screen as a player sees it: a readable caption on a card, a button well inside the
// stage, and a picture in its holder.
void sound(rt::Stage& stage)
{
    auto card = box("card", 0xFFFFFF, 20, 20, 600, 300);
    card->addChild(label("title", "Hello", 0x4C626D, 20, 20, 300, 40));
    auto button = box("play", 0x00A1D6, 20, 100, 300, 88);
    button->addChild(label("caption", "Play", 0xFFFFFF, 20, 24, 260, 40));
    button->addEventListener(rt::MouseEvent::CLICK, [] { });
    card->addChild(button);
    auto holder = box("friendsPicture", 0xD4E2EB, 400, 20, 90, 90);
    holder->addChild(rt::Bitmap::create(rt::BitmapData::create(90, 90, false, 0x336699)));
    card->addChild(holder);
    stage.addChild(card);
}

TEST(LayoutChecks, EachRuleFailsOnItsPlantedFaultAndASoundScreenPasses)
{
    struct Case {
        const char* name;
        std::function<void(rt::Stage&)> plant;
        const char* path; // empty: no issue at all
        std::string_view rule;
        LayoutCheckOptions options {};
    } cases[] = {
        { "a sound screen", [](rt::Stage&) { }, "", {} },
        { "a name wider than its field",
            [](rt::Stage& s) { s.addChild(label("friendsName", "Bartholomew Fitzgerald", 0x4C626D, 20, 400, 60, 40)); },
            "root.friendsName", LayoutRule::TextClipped },
        { "a lone capital whose descent runs into the bottom gutter",
            [](rt::Stage& s) {
                auto letter = label("letter", "A", 0x4C626D, 20, 400, 40, 25);
                rt::TextFormat small;
                small.size = 20;
                letter->setTextFormat(small);
                s.addChild(letter);
            },
            "", {} },
        { "a caption taller than its field",
            [](rt::Stage& s) { s.addChild(label("caption", "Tall", 0x4C626D, 20, 400, 300, 12)); }, "root.caption",
            LayoutRule::TextClipped },
        { "a wrapped text whose second line falls below its field",
            [](rt::Stage& s) {
                auto note = label("pendingRequests", "Love movies too? Get the movie quiz!", 0x4C626D, 20, 400, 300, 40);
                note->setMultiline(true);
                note->setWordWrap(true);
                s.addChild(note);
            },
            "root.pendingRequests", LayoutRule::TextClipped },
        { "a page half off the right of the stage",
            [](rt::Stage& s) {
                auto page = box("page", 0xFFFFFF, 400, 400, 480, 200);
                page->addEventListener(rt::MouseEvent::CLICK, [] { });
                s.addChild(page);
            },
            "root.page", LayoutRule::TappableOffStage },
        { "rows scrolled out of a list's window",
            [](rt::Stage& s) {
                auto list = box("list", 0xFFFFFF, 0, 200, 640, 1200);
                list->setScrollRect(rt::Rectangle(0, 300, 640, 400));
                for (double y : { 0.0, 250.0, 500.0 }) {
                    auto row = box("row", 0xFFFFFF, 20, y, 600, 200);
                    row->addEventListener(rt::MouseEvent::CLICK, [] { });
                    list->addChild(row);
                }
                s.addChild(list);
            },
            "", {} },
        { "a list whose window starts above the stage",
            [](rt::Stage& s) {
                auto list = box("list", 0xFFFFFF, 0, -100, 640, 1200);
                list->setScrollRect(rt::Rectangle(0, 0, 640, 400));
                auto row = box("row", 0xFFFFFF, 20, 0, 600, 200);
                row->addEventListener(rt::MouseEvent::CLICK, [] { });
                list->addChild(row);
                s.addChild(list);
            },
            "root.list.row", LayoutRule::TappableOffStage },
        { "white on the light background",
            [](rt::Stage& s) { s.addChild(label("answer", "Artist", 0xFFFFFF, 20, 400, 300, 40)); }, "root.answer",
            LayoutRule::LowContrast },
        { "dark yellow on yellow",
            [](rt::Stage& s) {
                auto badge = box("badge", 0xFDC83D, 20, 400, 300, 60);
                badge->addChild(label("amount", "250", 0xD9A21B, 10, 10, 200, 40));
                s.addChild(badge);
            },
            "root.badge.amount", LayoutRule::LowContrast },
        { "a shadow under its text",
            [](rt::Stage& s) {
                s.addChild(label("underTextfield", "You won", 0xE8F0F4, 22, 402, 300, 40));
                s.addChild(label("textfield", "You won", 0x4C626D, 20, 400, 300, 40));
            },
            "", {} },
        { "white on the glow, over its dark shadow",
            [](rt::Stage& s) {
                auto glow = box("glow", 0x33C0E4, 0, 380, 640, 100);
                glow->addChild(label("textfield2", "Pop Parade", 0x116785, 22, 22, 300, 40));
                glow->addChild(label("textfield", "Pop Parade", 0xFFFFFF, 20, 20, 300, 40));
                s.addChild(glow);
            },
            "", {} },
        { "a count's old and new number in one slot",
            [](rt::Stage& s) {
                auto slot = box("userCounter", 0xFFFFFF, 20, 400, 80, 50);
                slot->addChild(label("previous", "4", 0x116785, 0, 4, 80, 42));
                slot->addChild(label("next", "5", 0x116785, 0, 4, 80, 42));
                s.addChild(slot);
            },
            "root.userCounter.next", LayoutRule::TextOverText },
        { "a page laid over the page it replaces, their titles in one colour",
            [](rt::Stage& s) {
                s.addChild(label("header1", "Here are your 4", 0x4C626D, 20, 400, 400, 40));
                auto page = box("picker", 0xE8F0F4, 0, 380, 640, 200);
                page->addChild(label("headerText", "Pick a playlist", 0x4C626D, 20, 20, 400, 40));
                s.addChild(page);
            },
            "", {} },
        { "a caption covered by a button",
            [](rt::Stage& s) {
                s.addChild(label("waitingTextfield", "Waiting", 0x7C828D, 20, 400, 300, 40));
                s.addChild(box("action", 0x00A1D6, 10, 390, 320, 60));
            },
            "", {} },
        { "a faint text behind a popup's veil, and one on the popup",
            [](rt::Stage& s) {
                s.addChild(label("behind", "Send", 0xFFFFFF, 20, 400, 300, 40));
                s.addChild(box("veil", 0x000000, 0, 0, 640, 960));
                s.getChildAt(s.numChildren() - 1)->setAlpha(0.5);
                auto popup = box("popup", 0xFFFFFF, 40, 600, 560, 200);
                popup->addChild(label("body", "Stickers", 0xFDC83D, 20, 20, 300, 40));
                s.addChild(popup);
            },
            "root.popup.body", LayoutRule::LowContrast },
        { "an empty picture holder",
            [](rt::Stage& s) { s.addChild(box("userPicture", 0xD4E2EB, 20, 400, 90, 90)); }, "root.userPicture",
            LayoutRule::PlaceholderPicture },
        { "an empty holder while pictures still load",
            [](rt::Stage& s) { s.addChild(box("userPicture", 0xD4E2EB, 20, 400, 90, 90)); }, "", {},
            LayoutCheckOptions { false } },
        { "faults that nobody sees",
            [](rt::Stage& s) {
                auto hidden = label("hidden", "Bartholomew Fitzgerald", 0xFFFFFF, 20, 400, 60, 40);
                hidden->setVisible(false);
                s.addChild(hidden);
                auto clear = box("userPicture", 0xD4E2EB, 20, 500, 90, 90);
                clear->setAlpha(0);
                s.addChild(clear);
            },
            "", {} },
    };
    for (auto& c : cases) {
        rt::testing::ManualLoop loop;
        Renderer renderer;
        auto stage = rt::Stage::create(640, 960);
        stage->setColor(0xE8F0F4);
        sound(*stage);
        c.plant(*stage);
        auto frame = renderer.renderStage(*stage);
        auto issues = checkLayout(*stage, *frame, "planted", c.options);
        if (std::string_view(c.path).empty()) {
            for (auto& i : issues)
                ADD_FAILURE() << c.name << ": " << i.toString();
            continue;
        }
        ASSERT_EQ(issues.size(), 1u) << c.name << ": " << (issues.empty() ? "(none)" : issues[0].toString());
        EXPECT_EQ(issues[0].screen, "planted") << c.name;
        EXPECT_EQ(issues[0].path, c.path) << c.name;
        EXPECT_EQ(issues[0].rule, c.rule) << c.name << ": " << issues[0].toString();
    }
}

TEST(LayoutChecks, ContrastIsWcagsRatio)
{
    EXPECT_NEAR(contrastRatio(0x000000, 0xFFFFFF), 21, 1e-9);
    EXPECT_NEAR(contrastRatio(0x4C626D, 0x4C626D), 1, 1e-9);
    EXPECT_NEAR(contrastRatio(0xFFFFFF, 0x00A1D6), 2.97, 0.01);
}

} // namespace
