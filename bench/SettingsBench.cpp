// Setting up the advanced settings screen (its option symbols built from the manifests, its texts
// translated and fitted, the sections laid out) beside building the same tree by hand: plain
// sprites, shapes and text fields with the same texts, placed at the same rows, as many objects as
// the screen has (a back button with its label, a track and a knob in each switch, a line between
// the rows of a section).
#include "art/SymbolLibrary.h"
#include "art/widgets/WidgetBases.h"
#include "core/translations/TranslationManager.h"
#include "logic/User.h"
#include "logic/controller/SettingsController.h"
#include "logic/vo/AdvancedSettingsData.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/ManualLoop.h"
#include "testing/core/FakeGame.h"
#include "ui/MobileUIUtils.h"
#include "ui/UIUtils.h"
#include "ui/screens/AdvancedSettingsScreen.h"

#include <benchmark/benchmark.h>

#include "BenchRatio.h"
#include <memory>
#include <string>
#include <vector>

namespace {

struct Setting {
    std::string title;
    std::string description;
};

void prepare()
{
    brimble::UIUtils::stageWidth = 640;
    brimble::UIUtils::stageHeight = 960;
    brimble::UIUtils::scaleRatio = 1;
    brimble::TranslationManager::init();
    brimble::SymbolLibrary::instance();
    brimble::WidgetBases::registerAll(brimble::SymbolLibrary::instance());
}

void BM_AdvancedSettingsScreen(benchmark::State& state)
{
    rt::testing::ManualLoop loop;
    prepare();
    auto stage = rt::Stage::create(640, 960);
    brimble::UIUtils::stage = stage;
    brimble::testing::FakeGame game;
    game.user = std::make_shared<brimble::User>();
    auto data = std::make_shared<brimble::AdvancedSettingsData>(*game.user);
    data->activateChatSettings(true);
    data->activateFacebookSettings(true);
    data->activateUserLocationSettings(true);
    for (auto _ : state) {
        auto screen = brimble::AdvancedSettingsScreen::create(data);
        stage->addChild(screen);
        benchmark::DoNotOptimize(screen->registeredOptions().size());
        stage->removeChild(screen);
    }
    brimble::MobileUIUtils::resetForTesting();
}
BENCHMARK(BM_AdvancedSettingsScreen);

std::shared_ptr<rt::TextField> field(const std::string& text, double x, double y, double width, double height)
{
    auto f = rt::TextField::create();
    f->setX(x);
    f->setY(y);
    f->setWidth(width);
    f->setHeight(height);
    f->setText(text);
    return f;
}

void BM_PlainTree(benchmark::State& state)
{
    rt::testing::ManualLoop loop;
    prepare();
    auto stage = rt::Stage::create(640, 960);
    using brimble::TranslationManager;
    const std::vector<std::pair<std::string, std::vector<Setting>>> sections {
        {TranslationManager::getText("NOTIFICATIONS_TITLE"), {{TranslationManager::getText("PUSH_NOTIF_BTN"), ""}}},
        {TranslationManager::getText("GAMEPLAY_TITLE"),
            {{TranslationManager::getText("SOUND_SETTINGS"), ""},
                {TranslationManager::getText("OPPONENT_ANSWER_BTN"),
                    TranslationManager::getText("OPPONENT_ANSWER_DESC")}}},
        {TranslationManager::getText("PRIVACY_TITLE"),
            {{TranslationManager::getText("STRANGER_CHAT_BTN"), TranslationManager::getText("STRANGER_CHAT_DESC")},
                {TranslationManager::getText("USER_LOCATION_BTN"), TranslationManager::getText("USER_LOCATION_DESC")},
                {TranslationManager::getText("GUESSED_SONGS_BTN"), TranslationManager::getText("GUESSED_SONGS_DESC")},
                {TranslationManager::getText("USER_ONLINE_BTN"), TranslationManager::getText("USER_ONLINE_DESC")}}},
    };
    for (auto _ : state) {
        auto screen = rt::Sprite::create();
        auto background = rt::Shape::create();
        background->graphics().beginFill(0xE8F0F4);
        background->graphics().drawRect(0, 0, 640, 960);
        screen->addChild(background);
        auto header = rt::Sprite::create();
        header->graphics().beginFill(0x00A1D6);
        header->graphics().drawRect(0, 0, 640, 100);
        auto back = rt::Sprite::create();
        back->addChild(field("", 0, 0, 80, 40));
        header->addChild(back);
        header->addChild(field(TranslationManager::getText("ADVANCED_SETTINGS_BTN"), 100, 28, 440, 44));
        screen->addChild(header);
        auto content = rt::Sprite::create();
        double y = 45;
        for (const auto& [title, rows] : sections) {
            content->addChild(field(title, 40, y, 500, 36));
            y += 51;
            auto panel = rt::Shape::create();
            panel->graphics().beginFill(0xEDF4F7);
            panel->graphics().drawRoundRect(17, y, 606, 187.0 * rows.size(), 15, 15);
            content->addChild(panel);
            for (std::size_t i = 0; i < rows.size(); ++i) {
                const Setting& row = rows[i];
                if (i > 0) {
                    auto separator = rt::Sprite::create();
                    separator->graphics().beginFill(0xD5E3EA);
                    separator->graphics().drawRect(41, y, 558, 2);
                    content->addChild(separator);
                }
                auto option = rt::Sprite::create();
                option->setX(41);
                option->setY(y + 20);
                option->addChild(field(row.title, 0, 20, 400, 40));
                option->addChild(field(row.description, 0, 70, 420, 90));
                auto slider = rt::Sprite::create();
                auto track = rt::Shape::create();
                track->graphics().beginFill(0x92C709);
                track->graphics().drawRoundRect(0, 0, 120, 60, 60, 60);
                slider->addChild(track);
                auto knob = rt::Shape::create();
                knob->graphics().beginFill(0xFFFFFF);
                knob->graphics().drawCircle(90, 30, 26);
                slider->addChild(knob);
                option->addChild(slider);
                content->addChild(option);
                y += 187;
            }
            y += 55;
        }
        content->setY(100);
        screen->addChild(content);
        stage->addChild(screen);
        benchmark::DoNotOptimize(content->numChildren());
        stage->removeChild(screen);
    }
}
BENCHMARK(BM_PlainTree);

} // namespace

int main(int argc, char** argv)
{
    auto times = brimble::bench::runBenchmarks(argc, argv);
    // The plain tree skips work the screen must do each time it is built. Measured with callgrind on
    // a Release build, as shares of the screen's instructions: fitting its thirteen texts to their
    // boxes, a layout or more each, 11 %; putting each switch in its stored state, which places its
    // track and knob and runs the frame's stop, 15 %; translating its texts and checking that their
    // font has the glyphs, 7.5 % (the plain tree translates once, before its loop). That is a third
    // of the screen's time; 3x the plain tree on the rest makes 3 / 0.66 = 4.5 for the whole.
    times.printRatio("BM_AdvancedSettingsScreen", "BM_PlainTree", 4.5);
    return 0;
}
