/*
 * Fixes the spelling of the start-up steps as compile-time strings. Callers pass one as the title
 * of Logger::milestone, and the same text then appears as "lastMilestone" in later remote events,
 * so editing a value changes the reported data.
 */
#pragma once

#include <string_view>

namespace brimble {

// Names of the start-up milestones; every remote event carries the last one reached.
struct Milestones {
    static constexpr std::string_view START_EXECUTION = "startExecution";
    static constexpr std::string_view ADDED_TO_STAGE = "Main.addedToStage";
    static constexpr std::string_view START_LOADING_SWF = "Main.startLoadingSwf";
    static constexpr std::string_view ON_START = "Main.onStart";
    static constexpr std::string_view REMOVE_PRELOADER = "Main.removePreloader";
    static constexpr std::string_view REMOVE_INTRO_ANIMATION = "Main.removeIntroAnimation";
    static constexpr std::string_view SHOW_MAIN_SCREEN = "Main.showMainScreen";
    static constexpr std::string_view GAME_INIT = "Game_init";
    static constexpr std::string_view GAME_INIT_COMPLETE = "Game_init_complete";
    static constexpr std::string_view CHECK_VERSION_SUCCESS = "checkVersionSuccess";
    // Ends the sequence: milestones logged after it no longer change the reported last one.
    static constexpr std::string_view GAME_READY = "gameReady";
};

} // namespace brimble
