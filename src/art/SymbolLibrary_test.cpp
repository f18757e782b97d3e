#include "Symbol.h"
#include "SymbolLibrary.h"
#include "SymbolManifest.h"

#include "art/widgets/Button.h"
#include "art/widgets/WidgetBases.h"
#include "render/Renderer.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/BitmapFilter.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/values/Error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace brimble;

namespace {

// A widget class attached to a symbol: it declares two of the symbol's children as typed fields.
class PanelWidget : public SymbolClip {
public:
    static std::shared_ptr<PanelWidget> create() { return std::shared_ptr<PanelWidget>(new PanelWidget()); }
    std::shared_ptr<rt::TextField> caption;
    std::shared_ptr<rt::MovieClip> badge;
    std::shared_ptr<rt::MovieClip> captionAsClip; // the wrong type: stays null
    int constructedWithCaption {-1};
    void symbolConstructed() override { constructedWithCaption = caption ? 1 : 0; }

protected:
    PanelWidget()
    {
        bindChild("caption", caption);
        bindChild("badge", badge);
        bindChild("caption", captionAsClip);
    }
};

constexpr const char* Family = R"({"symbols": [
  {"name": "Panel", "totalFrames": 3, "bounds": [0, 0, 200, 100],
   "labels": [{"name": "open", "frame": 3}, {"name": "half", "frame": 2}],
   "children": [
     {"name": "caption", "kind": "TextField", "rect": [10, 10, 180, 30], "format": {"size": 20, "color": "0x4C626D"}},
     {"name": "badge", "kind": "MovieClip", "frames": [3, 3], "rect": [150, 0, 50, 50]},
     {"name": "inner", "class": "TemporaryItems_Panel_fla_fla.Inner", "rect": [0, 50, 0, 0], "declared": false}
   ],
   "variables": [{"name": "position", "type": "int", "default": 7}, {"name": "count", "type": "int", "default": "3"},
                 {"name": "ratio", "type": "Number", "default": "0.5"}, {"name": "shown", "type": "Boolean"},
                 {"name": "localeCode", "type": "String", "default": 12}, {"name": "anything", "default": "3"}],
   "scripts": {
     "1": [{"op": "stop"}, {"op": "dispatch", "event": "DEFAULT_FRAME"}],
     "2": [{"op": "set", "target": "caption", "property": "y", "from": "inner.y"},
           {"op": "filters", "target": "caption", "filters": [{"type": "glow", "color": "0xFFFFFF", "blurX": 3, "blurY": 3, "strength": 2, "quality": 1}]},
           {"op": "trace", "message": "frame two"},
           {"op": "hook", "name": "Panel.frame2"}],
     "3": [{"op": "stop"}, {"op": "goto", "target": "inner", "label": "lit"},
           {"op": "listen", "target": "badge", "event": "click", "do": [{"op": "var", "name": "position", "value": "99.5"}]},
           {"op": "listen", "target": "caption", "event": "click", "do": [{"op": "trace", "message": "caption clicked"}]}]
   }},
  {"name": "Inner", "package": "TemporaryItems_Panel_fla_fla", "totalFrames": 2, "bounds": [0, 0, 20, 20],
   "labels": [{"name": "lit", "frame": 2}],
   "scripts": {"1": [{"op": "stop"}], "2": [{"op": "stop"}, {"op": "dispatch", "event": "INNER_PLAIN"},
                                            {"op": "dispatch", "event": "INNER_BUBBLES", "bubbles": true}]}}
]})";

struct Symbols : ::testing::Test {
    rt::testing::ManualLoop loop;
    SymbolLibrary library;
    std::vector<std::string> traces;
    int hookRuns = 0;

    void SetUp() override
    {
        library.loadText(Family);
        library.loadDirectory(BRIMBLE_SYMBOLS_DIR);
        library.setTrace([this](std::string_view m) { traces.emplace_back(m); });
        library.registerHook("Panel.frame2", [this](rt::MovieClip&) { ++hookRuns; });
    }
};

} // namespace

TEST_F(Symbols, IntroClipsStopOnFrameOneAndMeasureAsTheirManifest)
{
    rt::Stage::create(640, 1136);
    for (auto name : {"Intro640x1136", "Intro640x960", "Intro1536x2048"}) {
        auto intro = library.createAs<rt::MovieClip>(name);
        ASSERT_TRUE(intro) << name;
        EXPECT_EQ(intro->totalFrames(), 11);
        EXPECT_TRUE(std::dynamic_pointer_cast<rt::TextField>(intro->getChildByName("loadingText"))) << name;
        EXPECT_EQ(intro->getChildByName("logo") != nullptr, std::string(name) != "Intro1536x2048") << name;
        int events = 0;
        intro->addEventListener("FLASH_START", [&] { ++events; });
        loop.stepFrames(5);
        EXPECT_EQ(intro->currentFrame(), 1) << name;
        EXPECT_EQ(events, 0);
    }
    // Main's use: the artwork, drawn around its centre, is stretched over the stage.
    auto intro = library.createAs<rt::MovieClip>("Intro640x960");
    EXPECT_DOUBLE_EQ(intro->width(), 640);
    EXPECT_DOUBLE_EQ(intro->height(), 960);
    intro->setWidth(1080);
    intro->setHeight(1920);
    intro->setX(540);
    intro->setY(960);
    auto b = intro->getBounds(nullptr);
    EXPECT_DOUBLE_EQ(b.x, -320);
    EXPECT_DOUBLE_EQ(intro->scaleX(), 1080.0 / 640);
    EXPECT_DOUBLE_EQ(intro->width(), 1080);
}

TEST_F(Symbols, InstancesOfASymbolPlaceTheirOwnChildrenAndKeepTheHooksOfTheirBuild)
{
    auto first = library.createAs<rt::MovieClip>("Panel");
    // A hook and a trace given later reach the symbols built from then on, not the ones before.
    int laterHookRuns = 0;
    std::vector<std::string> laterTraces;
    library.registerHook("Panel.frame2", [&](rt::MovieClip&) { ++laterHookRuns; });
    library.setTrace([&](std::string_view m) { laterTraces.emplace_back(m); });
    auto second = library.createAs<rt::MovieClip>("Panel");
    first->gotoAndStop(2);
    second->gotoAndStop(2);
    EXPECT_EQ(hookRuns, 1);
    EXPECT_EQ(laterHookRuns, 1);
    EXPECT_EQ(traces, (std::vector<std::string> {"frame two"}));
    EXPECT_EQ(laterTraces, (std::vector<std::string> {"frame two"}));

    first->gotoAndStop(3);
    EXPECT_TRUE(first->getChildByName("badge"));
    EXPECT_FALSE(second->getChildByName("badge"));
    EXPECT_NE(first->getChildByName("caption"), second->getChildByName("caption"));
}

TEST_F(Symbols, AFrameOneEventReachesAListenerAddedAfterConstruction)
{
    auto panel = library.createAs<rt::MovieClip>("Panel");
    int heard = 0;
    panel->addEventListener("DEFAULT_FRAME", [&] { ++heard; });
    loop.stepFrames(1);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(panel->currentFrame(), 1);
    EXPECT_EQ(panel->getMember("position").toNumber(), 7);
}

TEST_F(Symbols, AWidgetClassBindsItsNamedChildren)
{
    library.registerClass("Panel", [] { return PanelWidget::create(); });
    auto panel = library.createAs<PanelWidget>("Panel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->constructedWithCaption, 1);
    ASSERT_TRUE(panel->caption);
    EXPECT_EQ(panel->captionAsClip, nullptr);
    EXPECT_EQ(panel->caption->defaultTextFormat().size, 20);
    EXPECT_DOUBLE_EQ(panel->caption->width(), 180);
    // A child that exists only on a later frame is null until the playhead gets there.
    EXPECT_EQ(panel->badge, nullptr);
    EXPECT_TRUE(panel->getMember("badge").isNull());
    panel->gotoAndStop("open");
    ASSERT_TRUE(panel->badge);
    EXPECT_EQ(panel->getMember("badge").as<rt::MovieClip>(), panel->badge);
    panel->gotoAndStop(1);
    EXPECT_EQ(panel->badge, nullptr);
    EXPECT_TRUE(panel->getMember("badge").isNull());
    // Undeclared children are reached by name.
    EXPECT_TRUE(panel->getChildByName("inner"));
    EXPECT_EQ(panel->getChildByName("inner")->name(), "inner");
}

TEST_F(Symbols, TheScriptVocabulary)
{
    auto panel = library.createAs<rt::MovieClip>("Panel");
    loop.stepFrames(1);
    panel->gotoAndStop(2);
    auto caption = std::dynamic_pointer_cast<rt::TextField>(panel->getChildByName("caption"));
    EXPECT_DOUBLE_EQ(caption->y(), 50);
    ASSERT_EQ(caption->filters().size(), 1u);
    auto glow = std::get<rt::GlowFilter>(caption->filters()[0]);
    EXPECT_EQ(glow.color, 0xFFFFFFu);
    EXPECT_EQ(glow.blurX, 3);
    EXPECT_EQ(traces, (std::vector<std::string> {"frame two"}));
    EXPECT_EQ(hookRuns, 1);

    // A nested symbol's plain event stays on it; its bubbling one reaches the parent.
    int plain = 0, bubbling = 0;
    panel->addEventListener("INNER_PLAIN", [&] { ++plain; });
    panel->addEventListener("INNER_BUBBLES", [&] { ++bubbling; });
    panel->gotoAndStop(3);
    auto inner = std::dynamic_pointer_cast<rt::MovieClip>(panel->getChildByName("inner"));
    EXPECT_EQ(inner->currentFrame(), 2);
    EXPECT_EQ(plain, 0);
    EXPECT_EQ(bubbling, 1);
    auto badge = panel->getChildByName("badge");
    badge->dispatchEvent("click", true);
    EXPECT_EQ(panel->getMember("position").toNumber(), 99);

    // Entering the frame again adds no second listener to a child that stayed.
    panel->gotoAndStop(2);
    panel->gotoAndStop(3);
    traces.clear();
    panel->getChildByName("caption")->dispatchEvent("click", true);
    EXPECT_EQ(traces, (std::vector<std::string> {"caption clicked"}));
}

TEST_F(Symbols, TimelineVariablesTakeTheirDeclaredTypeAndLabelsTheTimelineOrder)
{
    auto panel = library.createAs<rt::MovieClip>("Panel");
    struct Row {
        const char* name;
        rt::Value expected;
    } rows[] = {
        {"position", rt::Value(7)},
        {"count", rt::Value(3)},
        {"ratio", rt::Value(0.5)},
        {"shown", rt::Value(false)},
        {"localeCode", rt::Value("12")},
        {"anything", rt::Value("3")},
    };
    for (auto& row : rows)
        EXPECT_TRUE(panel->getMember(row.name).strictEquals(row.expected)) << row.name;

    auto labels = panel->currentLabels();
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].name, "half");
    EXPECT_EQ(labels[1].name, "open");
    EXPECT_THROW(
        library.loadText(R"({"name": "Typo", "variables": [{"name": "n", "type": "integer"}]})"), rt::ArgumentError);
}

// Every write keeps the declared type, not only the default: from code and from a frame script.
TEST_F(Symbols, TimelineVariablesKeepTheirTypeOnEveryWrite)
{
    auto panel = library.createAs<rt::MovieClip>("Panel");
    struct Row {
        const char* name;
        rt::Value written;
        rt::Value held;
    } rows[] = {
        {"position", rt::Value(3.9), rt::Value(3)},
        {"count", rt::Value("12"), rt::Value(12)},
        {"ratio", rt::Value("0.25"), rt::Value(0.25)},
        {"shown", rt::Value(1), rt::Value(true)},
        {"localeCode", rt::Value(44), rt::Value("44")},
        {"anything", rt::Value(5), rt::Value(5)},
    };
    for (auto& row : rows) {
        Symbol::setVariable(*panel, row.name, row.written);
        EXPECT_TRUE(panel->getMember(row.name).strictEquals(row.held)) << row.name;
    }
    // The frame-3 script's "var" writes the text "99.5" into the int variable: 99, as declared.
    panel->gotoAndStop(3);
    Symbol::setVariable(*panel, "position", rt::Value("not a number"));
    EXPECT_TRUE(panel->getMember("position").strictEquals(rt::Value(0)));
    panel->getChildByName("badge")->dispatchEvent("click", true);
    EXPECT_TRUE(panel->getMember("position").strictEquals(rt::Value(99)));
}

TEST_F(Symbols, SettingsSymbolsScripts)
{
    auto btn = library.createAs<rt::MovieClip>("TemporaryItems_AccountSettingsScreen_fla_fla.logOutBTN_16");
    ASSERT_TRUE(btn);
    loop.stepFrames(1);
    auto tf = std::dynamic_pointer_cast<rt::TextField>(btn->getChildByName("textfield"));
    EXPECT_EQ(tf->textColor(), 0x116785u);
    btn->gotoAndStop(2);
    EXPECT_EQ(tf->textColor(), 0x00A1D6u);

    auto row = library.createAs<rt::MovieClip>("LanguageListMiddle");
    row->gotoAndPlay(2);
    EXPECT_TRUE(row->isPlaying()); // frame 2 has no stop
    EXPECT_EQ(std::dynamic_pointer_cast<rt::TextField>(row->getChildByName("textfield"))->textColor(), 0xFFFFFFu);

    for (auto text : {"", "12s"}) {
        auto photo = library.createAs<rt::MovieClip>("TemporaryItems_WelcomeScreen_fla_fla::DefaultProfilePhoto_33");
        auto field = std::dynamic_pointer_cast<rt::TextField>(photo->getChildByName("textfield"));
        field->setText("before");
        photo->setMember("answerTime", text);
        photo->gotoAndStop(5);
        EXPECT_EQ(field->text(), std::string(text).empty() ? "before" : text);
    }
}

TEST_F(Symbols, UnknownClassesAndLabels)
{
    EXPECT_THROW(library.create("NoSuchSymbol"), rt::ArgumentError);
    auto panel = library.createAs<rt::MovieClip>("Panel");
    EXPECT_THROW(panel->gotoAndStop("nope"), rt::ArgumentError);
}

// Every popup that asks yes or no puts the two answers in the same places: yes on the left, no on
// the right, as the game's message box does.
TEST_F(Symbols, EveryYesNoPairStandsYesLeftOfNo)
{
    int pairs = 0;
    for (const auto& name : library.classNames()) {
        const SymbolManifest* manifest = library.manifest(name);
        std::optional<double> yes;
        std::optional<double> no;
        for (const auto& child : manifest->children) {
            if (child.name == "yesButton" && child.rect)
                yes = child.rect->x;
            else if (child.name == "noButton" && child.rect)
                no = child.rect->x;
        }
        if (!yes || !no)
            continue;
        ++pairs;
        EXPECT_LT(*yes, *no) << name;
    }
    EXPECT_GE(pairs, 5) << "the game's yes-or-no popups were found";
}

namespace {

// The colour a symbol draws at the middle of its bounds, on the frame it is sent to.
// The colour at a point of the clip on `frame`, the point given as fractions of its bounds.
template<typename Frame> std::uint32_t colourOn(rt::MovieClip& clip, Frame frame, double fx, double fy)
{
    clip.gotoAndStop(frame);
    auto bounds = clip.getBounds(&clip);
    auto picture = rt::BitmapData::create(
        static_cast<int>(bounds.right()) + 1, static_cast<int>(bounds.bottom()) + 1, false, 0x000000);
    picture->draw(clip);
    return picture->getPixel(
        static_cast<int>(bounds.x + bounds.width * fx), static_cast<int>(bounds.y + bounds.height * fy));
}

template<typename Frame> std::uint32_t centreOn(rt::MovieClip& clip, Frame frame)
{
    return colourOn(clip, frame, 0.5, 0.5);
}

// The game's symbols that carry every one of `labels`.
std::vector<std::string> symbolsLabelled(const SymbolLibrary& library, const std::vector<std::string_view>& labels)
{
    std::vector<std::string> out;
    for (const auto& name : library.classNames()) {
        const SymbolManifest* manifest = library.manifest(name);
        if (manifest && std::all_of(labels.begin(), labels.end(), [&](std::string_view label) {
                return std::any_of(manifest->labels.begin(), manifest->labels.end(),
                    [&](const rt::FrameLabel& l) { return l.name == label; });
            }))
            out.push_back(name);
    }
    return out;
}

} // namespace

// Symbols of two looks draw the look their frame says: a presence dot is green only online (the
// dot beside "Last seen ..." must not say online), a mastery star gold only once mastered (a
// player without mastery sees no gold star). Every symbol of the game with the labels is drawn.
TEST_F(Symbols, TwoLookSymbolsDrawTheLookOfTheirFrame)
{
    Renderer renderer;
    renderer.install();
    struct Case {
        const char* what;
        std::vector<std::string_view> labels;
        const char* onLabel;
        std::uint32_t onColour;
        const char* offLabel; // null: the first frame
        std::size_t atLeast;
    };
    const Case cases[] = {
        {"presence dots", {"online", "offline"}, "online", 0x92C709u, "offline", 7},
        {"mastery stars", {"Mastered", "Completed"}, "Mastered", 0xFDC83Du, nullptr, 9},
    };
    for (const auto& c : cases) {
        const auto names = symbolsLabelled(library, c.labels);
        EXPECT_GE(names.size(), c.atLeast) << c.what;
        for (const auto& name : names) {
            SCOPED_TRACE(std::string(c.what) + ": " + name);
            auto clip = library.createAs<rt::MovieClip>(name);
            ASSERT_TRUE(clip);
            const std::uint32_t off = c.offLabel ? centreOn(*clip, c.offLabel) : centreOn(*clip, 1);
            EXPECT_EQ(centreOn(*clip, c.onLabel), c.onColour);
            EXPECT_NE(off, c.onColour);
            EXPECT_NE(off, 0x000000u) << "the other look is drawn too";
        }
    }
}

// A button the game disables shows it: on its disabled frame it is paler than at rest (a form's
// go button reads dimmed until the form is filled). Every push button of the game with the frame.
TEST_F(Symbols, ButtonsLookDimmedOnTheirDisabledFrame)
{
    WidgetBases::registerAll(library);
    Renderer renderer;
    renderer.install();
    std::size_t buttons = 0;
    for (const auto& name : symbolsLabelled(library, {"normal", "disabled"})) {
        const SymbolManifest* manifest = library.manifest(name);
        if (!manifest || (manifest->base != "Button" && manifest->base != "SendButton"))
            continue;
        ++buttons;
        SCOPED_TRACE(name);
        auto clip = library.createAs<rt::MovieClip>(name);
        ASSERT_TRUE(clip);
        // At the centre and at the button's body beside it: a white mark drawn at the centre (a
        // forward arrow) stays white on both frames, the body around it does not.
        bool dimmed = false;
        for (double fx : {0.5, 0.15}) {
            const std::uint32_t normal = colourOn(*clip, "normal", fx, 0.5);
            const std::uint32_t disabled = colourOn(*clip, "disabled", fx, 0.5);
            dimmed = dimmed || disabled != normal;
            for (int shift : {16, 8, 0})
                EXPECT_GE((disabled >> shift) & 0xFF, (normal >> shift) & 0xFF)
                    << "paler, channel at bit " << shift << ", at " << fx << " of the width";
        }
        EXPECT_TRUE(dimmed) << "the disabled frame looks as the normal one";
    }
    EXPECT_GE(buttons, 10u);
    Button::resetForTesting();
}

// A clear, borderless fill draws nothing; asked to keep its extent, it still draws nothing but
// measures as its bounds, as the rows laid out by their height need.
TEST_F(Symbols, AClearFillKeepsItsExtentOnlyWhenAsked)
{
    library.loadText(R"({"symbols": [
      {"name": "ClearRow", "bounds": [0, 0, 300, 160], "fill": "0xE8F0F4", "fillAlpha": 0,
       "children": [{"name": "label", "kind": "TextField", "rect": [0, 10, 200, 40]}]},
      {"name": "KeptRow", "bounds": [0, 0, 300, 160], "fill": "0xE8F0F4", "fillAlpha": 0, "keepExtent": true,
       "children": [{"name": "label", "kind": "TextField", "rect": [0, 10, 200, 40]}]}
    ]})");
    Renderer renderer;
    renderer.install();
    auto clear = library.createAs<rt::MovieClip>("ClearRow");
    auto kept = library.createAs<rt::MovieClip>("KeptRow");
    ASSERT_TRUE(clear && kept);
    EXPECT_LT(clear->height(), 160);
    EXPECT_DOUBLE_EQ(kept->height(), 160);
    EXPECT_DOUBLE_EQ(kept->width(), 300);
    auto picture = rt::BitmapData::create(300, 160, false, 0x000000);
    picture->draw(*kept);
    EXPECT_EQ(picture->getPixel(150, 120), 0x000000u) << "nothing of the fill shows";
}

// A row's play button stands on the cover it plays: the cover shows through all but its mark, where
// an opaque disc left a player the cover's corners.
TEST_F(Symbols, APlayButtonOnACoverLetsTheCoverShow)
{
    WidgetBases::registerAll(library);
    Renderer renderer;
    renderer.install();
    for (const char* row : {"MusicCompatibilityLikeItem", "SongInfo"}) {
        SCOPED_TRACE(row);
        auto clip = library.createAs<rt::MovieClip>(row);
        ASSERT_TRUE(clip);
        auto cover = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(clip->getChildByName("cover"));
        ASSERT_TRUE(cover);
        const auto box = cover->getBounds(clip.get());
        auto red = rt::Bitmap::create(rt::BitmapData::create(int(box.width), int(box.height), false, 0xE5484D));
        red->setScaleX(1 / cover->scaleX());
        red->setScaleY(1 / cover->scaleY());
        cover->addChild(red);
        auto picture = rt::BitmapData::create(int(clip->width()) + 10, int(clip->height()) + 10, false, 0xFFFFFF);
        picture->draw(*clip);
        int shows = 0, all = 0;
        for (int y = int(box.y); y < int(box.bottom()); ++y) {
            for (int x = int(box.x); x < int(box.right()); ++x) {
                const std::uint32_t c = picture->getPixel(x, y);
                const int r = int((c >> 16) & 0xFF), g = int((c >> 8) & 0xFF), b = int(c & 0xFF);
                ++all;
                shows += r > g + 60 && r > b + 60;
            }
        }
        EXPECT_GT(shows, all * 85 / 100) << shows << " of the cover's " << all << " pixels show it";
    }
}

namespace {

// The picture of a one-symbol manifest drawn on black at the symbol's size.
std::shared_ptr<rt::BitmapData> drawnAlone(SymbolLibrary& library, const char* manifest, const char* name, int w, int h)
{
    library.loadText(manifest, "alone.json");
    auto clip = library.createAs<rt::MovieClip>(name);
    if (!clip)
        return nullptr;
    Renderer renderer;
    renderer.install();
    auto picture = rt::BitmapData::create(w, h, false, 0x000000);
    picture->draw(*clip);
    return picture;
}

} // namespace

// A wide button drawn as a play disc keeps its mark on the disc: the mark was laid over the whole
// width, and its point stood past the disc's edge.
TEST_F(Symbols, APlayMarkOnAWideButtonStaysOnItsDisc)
{
    auto picture = drawnAlone(library,
        R"({"name": "WidePlay", "bounds": [0, 0, 280, 80], "children": [{"name": "next", "kind": "Shape", "rect": [0, 0, 280, 80], "fill": "0x00A1D6", "shape": "play"}]})",
        "WidePlay", 280, 80);
    ASSERT_TRUE(picture);
    int mark = 0;
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 280; ++x) {
            const bool white = picture->getPixel(x, y) == 0xFFFFFFu;
            mark += white;
            if (white) {
                EXPECT_LE(std::hypot(x + 0.5 - 140, y + 0.5 - 40), 40.0) << x << ", " << y;
            }
        }
    }
    EXPECT_GT(mark, 50);
}

// A heart is one filled shape: its two lobes and its point overlap, and no seam of the background
// shows where they do.
TEST_F(Symbols, AHeartIsFilledWhereItsPartsOverlap)
{
    auto picture = drawnAlone(library,
        R"({"name": "Heart", "bounds": [0, 0, 100, 100], "children": [{"name": "mark", "kind": "Shape", "rect": [0, 0, 100, 100], "fill": "0xFFFFFF", "shape": "heart"}]})",
        "Heart", 100, 100);
    ASSERT_TRUE(picture);
    // Inside both lobes and the point's triangle, and the middle where the lobes meet.
    for (const auto& [x, y] : {std::pair {30, 40}, std::pair {70, 40}, std::pair {50, 45}, std::pair {50, 70}})
        EXPECT_EQ(picture->getPixel(x, y), 0xFFFFFFu) << x << ", " << y;
}
