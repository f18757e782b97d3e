// The brimble program: reads the flags and the settings, starts the game and runs it.
#include "runtime/Loop.h"
#include "runtime/Stage.h"
#include "shell/CommandLine.h"
#include "shell/Program.h"
#include "shell/SettingsError.h"

#include <exception>
#include <iostream>

namespace {

// FINAL WIRING: puts the game on the stage (the pre-loader as the stage's root child). Until the
// game's root is wired in here, the program runs an empty stage.
void startGame(const std::shared_ptr<rt::Stage>& /*stage*/)
{
}

} // namespace

int main(int argc, char** argv)
{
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
        rt::Loop loop(rt::Loop::Driver::Real);
        brimble::Program program(std::move(settings), commandLine, loop);
        program.setStartHook(startGame);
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
