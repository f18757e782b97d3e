/*
 * Turns the program's arguments into a CommandLine, and that into checked Settings. Parsing
 * validates flag names and the values of the run options, but keeps setting values as plain key
 * and value pairs. Those are applied later by settings(), after the settings file is loaded, which
 * is why a flag wins wherever it stands. Bad input is reported as a SettingsError whose text names
 * the flag or argument at fault. The usage text is built from the same key table that parsing
 * looks names up in.
 */
#include "shell/CommandLine.h"

#include "core/log/Milestones.h"
#include "runtime/json/JSON.h"
#include "runtime/values/Error.h"
#include "shell/SettingsError.h"

#include <charconv>
#include <filesystem>

namespace brimble {

namespace {

double milliseconds(const std::string& flag, const std::string& value)
{
    long long ms = 0;
    // from_chars stops at the first character that is not part of the number, so "12ms" parses as
    // 12 but leaves end short of the value's end and is refused. It accepts no leading space or
    // plus sign, and a number too large for long long comes back in ec.
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), ms);
    // Below a year of loop time, so the sum with the clock stays exact.
    if (ec != std::errc() || end != value.data() + value.size() || ms < 0 || ms > 31536000000LL)
        throw SettingsError(flag + " wants a whole number of milliseconds, got \"" + value + "\"");
    return double(ms);
}

// The names the game logs at the milestone level: any other text would never end the run.
std::string milestone(const std::string& name)
{
    // The match is exact, including case. A name added here is accepted and also appears in the
    // error's list.
    const std::string_view known[] = {Milestones::START_EXECUTION, Milestones::ON_START, Milestones::SHOW_MAIN_SCREEN,
        "onFocusIn", Milestones::GAME_READY};
    std::string list;
    for (std::string_view k : known) {
        if (k == name)
            return name;
        list += (list.empty() ? "" : ", ") + std::string(k);
    }
    throw SettingsError("--exit-after: unknown milestone \"" + name + "\" (known: " + list + ")");
}

// A launch notification's payload is a dictionary, as the push service delivers it.
std::string notificationPayload(const std::string& flag, const std::string& value)
{
    // Stays false both when the text is not JSON and when it is JSON of another kind, such as
    // [1,2], so both cases get the same message.
    bool object = false;
    try {
        object = rt::JSON::parse(value).isObject();
    } catch (const rt::JSONError&) {
    }
    if (!object)
        throw SettingsError(flag + " wants a JSON object, got \"" + value + "\"");
    return value;
}

} // namespace

CommandLine CommandLine::parse(int argc, const char* const* argv)
{
    // Starts from 1 because argv[0] is the program's name.
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    return parse(arguments);
}

// Walks the arguments once, left to right, and throws at the first fault, even if --help came
// earlier. A repeated run option keeps its last value, while repeated settings are all kept in
// order.
CommandLine CommandLine::parse(const std::vector<std::string>& arguments)
{
    CommandLine line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--") {
            // Everything past the separator is copied unexamined, so launch arguments may look
            // like flags.
            line.launchArguments.assign(arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1, arguments.end());
            break;
        }
        // A lone "--" was handled above, so a flag here needs at least one character after the
        // dashes. Single-dash forms such as "-h" are refused.
        if (argument.size() < 3 || argument.compare(0, 2, "--") != 0)
            throw SettingsError("unexpected argument \"" + argument + "\" (see --help)");
        std::string flag = argument;
        std::optional<std::string> value;
        if (auto eq = argument.find('='); eq != std::string::npos) {
            flag = argument.substr(0, eq);
            value = argument.substr(eq + 1);
        }
        if (flag == "--help" || flag == "--headless") {
            if (value)
                throw SettingsError(flag + " takes no value");
            (flag == "--help" ? line.help : line.headless) = true;
            continue;
        }
        std::string name = flag.substr(2);
        // Each run option named here needs its own branch below; without one it would fall through
        // to the overrides as if it were a setting.
        bool known = name == "settings" || name == "exit-after" || name == "exit-after-ms" || name == "snapshot"
            || name == "snapshot-every" || name == "layout-report" || name == "launch-notification"
            || Settings::findKey(name);
        if (!known)
            throw SettingsError("unknown option " + flag + " (see --help)");
        // A value that itself begins with "--" can still be given in the '=' form, which skips
        // this block.
        if (!value) {
            // A flag's value never starts with "--": that is the next flag, and this one lacks its value.
            if (i + 1 >= arguments.size() || arguments[i + 1].compare(0, 2, "--") == 0)
                throw SettingsError(flag + " needs a value");
            // Advancing i consumes the value, so the loop does not read it again as an argument.
            value = arguments[++i];
        }
        // Catches both "--device=" and an empty argument after the flag. The checks after the loop
        // rely on it: an empty snapshot or layoutReport can only mean that the flag was absent.
        if (value->empty())
            throw SettingsError(flag + " needs a value");
        if (name == "settings")
            line.settingsFile = *value;
        else if (name == "exit-after")
            line.exitAfter = milestone(*value);
        else if (name == "exit-after-ms")
            line.exitAfterMs = milliseconds(flag, *value);
        else if (name == "snapshot")
            line.snapshot = *value;
        else if (name == "layout-report")
            line.layoutReport = *value;
        else if (name == "launch-notification")
            line.launchNotification = notificationPayload(flag, *value);
        else if (name == "snapshot-every") {
            line.snapshotEveryMs = milliseconds(flag, *value);
            // milliseconds() accepts 0, which suits --exit-after-ms but is no usable interval
            // between snapshots.
            if (*line.snapshotEveryMs < 1)
                throw SettingsError(flag + " wants at least 1 millisecond, got \"" + *value + "\"");
        } else
            line.overrides.emplace_back(name, *value);
    }
    // These checks wait until all arguments are read, so --snapshot may come after the flags that
    // depend on it.
    if (line.snapshotEveryMs && line.snapshot.empty())
        throw SettingsError("--snapshot-every needs --snapshot FILE to name the files");
    if (!line.layoutReport.empty() && line.snapshot.empty())
        throw SettingsError("--layout-report needs --snapshot FILE: it checks the snapshots");
    return line;
}

Settings CommandLine::settings() const
{
    // The order matters: file first, then flags over it, then the check on the combined result. A
    // value from the file that a flag replaces is therefore not judged by that final check.
    Settings settings;
    if (settingsFile)
        settings.load(*settingsFile);
    // With an error code, current_path returns an empty path on failure instead of throwing.
    std::error_code ec;
    std::filesystem::path workingDirectory = std::filesystem::current_path(ec);
    for (const auto& [key, value] : overrides) {
        try {
            settings.set(key, value, workingDirectory);
        } catch (const SettingsError& e) {
            // Puts the flag in front of the message, since the inner error is raised for a key and
            // value alone.
            throw SettingsError("--" + key + ": " + e.what());
        }
    }
    settings.check();
    return settings;
}

std::string CommandLine::usage()
{
    std::string text = "Usage: brimble [options] [-- launch arguments]\n"
                       "Runs the game. Settings come from the settings file, and flags override them.\n\n"
                       "  --help                 show this text\n"
                       "  --headless             run without a window\n"
                       "  --settings FILE        read settings from FILE (\"key = value\" lines, '#' comments)\n"
                       "  --exit-after MILESTONE quit once the log shows this milestone (e.g. gameReady)\n"
                       "  --exit-after-ms N      quit after N milliseconds\n"
                       "  --snapshot FILE        write the frame shown at quit to FILE (PNG)\n"
                       "  --snapshot-every N     also write one every N ms, as FILE-0001.png, FILE-0002.png ...\n"
                       "  --layout-report FILE   check the layout of each snapshot, one line per fault in FILE\n"
                       "  --launch-notification JSON  launch as if from a remote notification with this payload\n"
                       "  -- ARGUMENTS           launch the game with these (a brimble:// URL it is opened with)\n\n"
                       "Settings (as \"key = value\" in the file, or as --key VALUE):\n";
    // A freshly constructed Settings supplies the defaults shown, so the text cannot drift from
    // them.
    const Settings defaults;
    for (const auto& key : Settings::keys()) {
        std::string kind = key.kind == Settings::Kind::Url ? "URL"
            : key.kind == Settings::Kind::File             ? "FILE"
            : key.kind == Settings::Kind::Directory        ? "DIR"
            : key.kind == Settings::Kind::Secret           ? "KEY"
                                                           : "NAME";
        std::string left = "  --" + std::string(key.name) + " " + kind;
        // Pads the left column to 25 characters, with at least one space before the help: "
        // --device NAME" has 15 and gets 10 spaces, while a 30-character entry grows to 31.
        left.resize(std::max<std::size_t>(left.size() + 1, 25), ' ');
        text += left + std::string(key.help);
        const std::string& value = defaults.valueOf(key);
        // Tested before the value is looked at, so a secret's default is never printed.
        if (key.kind == Settings::Kind::Secret)
            text += " (default built in, not shown)";
        else if (!value.empty())
            text += " (default " + value + ")";
        else if (key.member == &Settings::appDir)
            text += " (default: the folder the build writes)";
        text += "\n";
    }
    text += "\nExit status: 0 after a clean quit, 1 when the program cannot start, 2 for bad settings or flags.\n";
    return text;
}

} // namespace brimble
