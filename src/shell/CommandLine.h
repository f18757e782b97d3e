#pragma once

#include "shell/Settings.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace brimble {

// The program's flags:
//   --help, --headless, --settings FILE, --exit-after MILESTONE, --exit-after-ms N, --snapshot FILE,
//   --snapshot-every N, --launch-notification JSON, and one flag
//   per setting ("--game-url URL", "--device NAME", ...). A value follows its flag as the next
//   argument or after '=' ("--device=iPad2"). Flags over settings win over the settings file,
//   wherever they stand. Everything after a lone "--" is the application's launch arguments
//   ("-- brimble://challenge/42").
class CommandLine {
public:
    // The arguments after the program's name. Throws SettingsError for an unknown flag, a flag
    // without its value, a bad number or a stray argument.
    static CommandLine parse(const std::vector<std::string>& arguments);
    static CommandLine parse(int argc, const char* const* argv);
    static std::string usage();

    // The settings file (when given), then the flags over it, checked against the file system.
    // Throws SettingsError.
    Settings settings() const;

    bool help {false};
    bool headless {false};
    std::optional<std::string> settingsFile;
    // (key, value) of each setting given as a flag, in the order given.
    std::vector<std::pair<std::string, std::string>> overrides;
    // Quit once the logger has logged this milestone; empty: never.
    std::string exitAfter;
    // Quit after this many milliseconds of loop time.
    std::optional<double> exitAfterMs;
    // Write the frame shown at quit to this PNG file; empty: none.
    std::string snapshot;
    // Also write one every this many milliseconds of loop time, numbered before the extension.
    std::optional<double> snapshotEveryMs;
    // With the snapshots, the layout checks' findings on each, one line per fault; empty: none.
    std::string layoutReport;
    // The remote notification the application is launched from: its payload, a JSON object.
    std::optional<std::string> launchNotification;
    // What the application is launched with (a URL it is opened with), as given after "--".
    std::vector<std::string> launchArguments;
};

} // namespace brimble
