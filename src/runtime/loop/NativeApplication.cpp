/*
 * Reads the application descriptor and turns what the system reports into events on a single
 * application object. Descriptor text is split into lines, trimmed and unescaped into fields, with
 * errors thrown for malformed input. The application object is created on first use; activation
 * changes update its state first and dispatch afterwards, so listeners see the new state.
 */
#include "runtime/loop/NativeApplication.h"

#include "runtime/loop/KeyboardEvent.h"

#include "runtime/loop/InvokeEvent.h"
#include "runtime/values/Error.h"

#include <fstream>
#include <sstream>

namespace rt {

namespace {

// Owns the application object. Resetting it destroys the object, so references obtained from
// instance() must not be kept across a reset.
std::unique_ptr<NativeApplication> g_instance;

// Returns a view into the caller's text, which must outlive it. Dropping '\r' lets files with CRLF
// line ends parse like others.
std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Works left to right and consumes each pair whole, so two backslashes followed by n give a
// backslash and an n, not a line break. A backslash before another character, or at the very end,
// is kept as it is.
std::string unescape(std::string_view s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && (s[i + 1] == 'n' || s[i + 1] == '\\')) {
            out += s[i + 1] == 'n' ? '\n' : '\\';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

} // namespace

ApplicationDescriptor ApplicationDescriptor::parse(std::string_view text)
{
    ApplicationDescriptor d;
    int lineNumber = 0;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = trim(text.substr(0, end));
        // The last line may lack a line break; the rest then becomes empty and the loop ends.
        text = end == std::string_view::npos ? std::string_view {} : text.substr(end + 1);
        ++lineNumber;
        if (line.empty() || line.front() == '#')
            continue;
        // The first '=' splits the line, so a value may contain more of them: "info.A=b=c" stores
        // "b=c" under "A".
        std::size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            throw ArgumentError("application descriptor line " + std::to_string(lineNumber) + ": no '='");
        std::string_view key = trim(line.substr(0, eq));
        // Trimming comes before unescaping, so a line break written as an escape at the end of a
        // value survives.
        std::string value = unescape(trim(line.substr(eq + 1)));
        // A repeated key replaces the earlier value. A bare "info." with no name after it counts
        // as unknown.
        if (key == "id")
            d.id = std::move(value);
        else if (key == "filename")
            d.filename = std::move(value);
        else if (key == "versionNumber")
            d.versionNumber = std::move(value);
        else if (key == "entitlements")
            d.entitlements = std::move(value);
        else if (key.size() > 5 && key.substr(0, 5) == "info.")
            d.info[std::string(key.substr(5))] = std::move(value);
        else
            throw ArgumentError("application descriptor line " + std::to_string(lineNumber) + ": unknown key \""
                + std::string(key) + "\"");
    }
    // "id=" with nothing after it fails here too.
    if (d.id.empty())
        throw ArgumentError("application descriptor: no id");
    return d;
}

ApplicationDescriptor ApplicationDescriptor::load(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw IOError("cannot read the application descriptor " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str());
}

NativeApplication& NativeApplication::instance()
{
    // The constructor is private, which rules out std::make_unique.
    if (!g_instance)
        g_instance.reset(new NativeApplication());
    return *g_instance;
}

void NativeApplication::resetForTesting()
{
    g_instance.reset();
}

// The event neither bubbles nor can be cancelled.
void NativeApplication::invoke(std::vector<std::string> arguments, std::string currentDirectory)
{
    dispatchEvent(std::make_shared<InvokeEvent>(
        InvokeEvent::INVOKE, false, false, std::move(currentDirectory), std::move(arguments)));
}

void NativeApplication::activate()
{
    _active = true;
    _applicationState = ApplicationState::Active;
    dispatchEvent(Event::ACTIVATE);
}

void NativeApplication::deactivate()
{
    _active = false;
    _applicationState = ApplicationState::Background;
    dispatchEvent(Event::DEACTIVATE);
}

// The match is exact and case-sensitive, the reverse of nameOf().
std::optional<NativeApplication::ApplicationState> NativeApplication::stateNamed(std::string_view name)
{
    if (name == ACTIVE)
        return ApplicationState::Active;
    if (name == INACTIVE)
        return ApplicationState::Inactive;
    if (name == BACKGROUND)
        return ApplicationState::Background;
    return std::nullopt;
}

std::string_view NativeApplication::nameOf(ApplicationState state)
{
    switch (state) {
    case ApplicationState::Active:
        return ACTIVE;
    case ApplicationState::Inactive:
        return INACTIVE;
    case ApplicationState::Background:
        return BACKGROUND;
    }
    // Reached only for a value outside the enumerators.
    return ACTIVE;
}

} // namespace rt

namespace rt {

bool NativeApplication::dispatchKey(std::string_view type, std::uint32_t keyCode, std::uint32_t charCode)
{
    // KeyboardEvent takes the character code before the key code, the opposite of this method's
    // own parameters.
    auto event = std::make_shared<KeyboardEvent>(type, false, true, charCode, keyCode);
    // dispatchEvent() gives false when a listener prevented the default, hence the negation.
    return !dispatchEvent(event);
}

} // namespace rt
