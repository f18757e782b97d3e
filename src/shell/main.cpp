// The brimble program: reads the flags and the settings, starts the game and runs it.
#include "app/main/Main.h"
#include "app/preloader/BrimblePreloader.h"
#include "render/PangoTextMetrics.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/Event.h"
#include "runtime/loop/Loop.h"
#include "runtime/loop/NativeApplication.h"
#include "runtime/text/TextMetricsProvider.h"
#include "shell/CommandLine.h"
#include "shell/Program.h"
#include "shell/SettingsError.h"

#include <exception>
#include <iostream>
#include <malloc.h>

namespace {

// Puts the game on the stage: the pre-loader first, which makes the game's root once the early
// requests are on their way. Then the application is launched, with the arguments given after
// "--" (the pre-loader hands them to the root), and the stage reports its size, on which the
// pre-loader starts.
void startGame(const std::shared_ptr<rt::Stage>& stage, const std::vector<std::string>& launchArguments)
{
    brimble::BrimblePreloader::create(stage, [] { return brimble::Main::create(); });
    rt::NativeApplication::instance().invoke(launchArguments);
    stage->dispatchEvent(rt::Event::RESIZE);
}

// Blocks from this size on are mapped for themselves and go back to the system once freed. glibc
// otherwise raises the size to the largest block freed so far, and from then on a picture's pixels
// (a stage-sized bitmap is megabytes) come from the heap, where one freed below a later block stays
// resident.
constexpr int OWN_MAPPING_BYTES = 256 * 1024;

} // namespace

int main(int argc, char** argv)
{
    mallopt(M_MMAP_THRESHOLD, OWN_MAPPING_BYTES);
    brimble::CommandLine commandLine;
    brimble::Settings settings;
    try {
        commandLine = brimble::CommandLine::parse(argc, argv);
        if (commandLine.help) {
            std::cout << brimble::CommandLine::usage();
            return 0;
        }
        settings = commandLine.settings();
    } catch (const brimble::SettingsError& e) {
        std::cerr << "brimble: " << e.what() << "\n";
        return 2;
    }

    try {
        // Text is measured with the fonts it is drawn with.
        rt::TextMetricsProvider::install(std::make_shared<brimble::PangoTextMetrics>());
        rt::Loop loop(rt::Loop::Driver::Real);
        brimble::Program program(std::move(settings), commandLine, loop);
        program.setStartHook(
            [&commandLine](const std::shared_ptr<rt::Stage>& stage) { startGame(stage, commandLine.launchArguments); });
        program.start();
        return program.run();
    } catch (const brimble::SettingsError& e) {
        std::cerr << "brimble: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "brimble: cannot start: " << e.what() << "\n";
        return 1;
    }
}
