#pragma once

#include "runtime/loop/EventDispatcher.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// What the application descriptor file says about the application.
struct ApplicationDescriptor {
    std::string id;
    std::string filename;
    std::string versionNumber;
    // The iOS entitlements text (a property-list fragment), empty elsewhere.
    std::string entitlements;
    // The information property list: "info.NAME=value" lines, by NAME.
    std::map<std::string, std::string> info {};

    // Reads the descriptor text: one "key=value" per line; blank lines and lines starting with
    // '#' are skipped; blanks around keys and values are trimmed; in values "\n" stands for a
    // line break and "\\" for a backslash. Keys: id, filename, versionNumber, entitlements and
    // "info." followed by a property name.
    // Throws rt::ArgumentError naming the line for a line without '=', an unknown key or a
    // missing id.
    static ApplicationDescriptor parse(std::string_view text);
    // Throws rt::IOError when the file cannot be read.
    static ApplicationDescriptor load(const std::filesystem::path& path);
};

// The application object: launch ("invoke"), "activate" and "deactivate" events, the
// descriptor, the state the system sees it in, and the dispatcher of uncaught errors.
class NativeApplication : public EventDispatcher {
public:
    // As a phone's system sees the application: in front and taking input; in front but not
    // taking it (a notification being opened brings it there on its way to the front); or behind.
    enum class ApplicationState : std::uint8_t { Active, Inactive, Background };
    static constexpr std::string_view ACTIVE = "active";
    static constexpr std::string_view INACTIVE = "inactive";
    static constexpr std::string_view BACKGROUND = "background";

    static NativeApplication& instance();
    // Tests: forgets every listener, the descriptor and the state.
    static void resetForTesting();

    const ApplicationDescriptor& descriptor() const { return _descriptor; }
    void setDescriptor(ApplicationDescriptor descriptor) { _descriptor = std::move(descriptor); }
    const std::string& applicationID() const { return _descriptor.id; }

    // Where "uncaughtError" (UncaughtErrorEvent) goes.
    EventDispatcher& uncaughtErrorEvents() { return _uncaughtErrorEvents; }

    // Called by the shell when the system reports it, and by tests; each call dispatches.
    void invoke(std::vector<std::string> arguments, std::string currentDirectory = {});
    void activate();
    void deactivate();
    bool active() const { return _active; }
    // Active after activate(), in the background after deactivate() (the desktop's window behind
    // others is a phone's application behind the home screen); the system may set it otherwise.
    ApplicationState applicationState() const { return _applicationState; }
    void setApplicationState(ApplicationState state) { _applicationState = state; }
    // "active", "inactive", "background"; none for any other text.
    static std::optional<ApplicationState> stateNamed(std::string_view name);
    static std::string_view nameOf(ApplicationState state);
    // A key the system gives the application itself (the back and menu keys of a device):
    // "keyDown" or "keyUp" on this object, cancelable, not bubbling. Returns whether a listener
    // prevented the default action.
    bool dispatchKey(std::string_view type, std::uint32_t keyCode, std::uint32_t charCode = 0);

private:
    NativeApplication() = default;

    ApplicationDescriptor _descriptor;
    EventDispatcher _uncaughtErrorEvents;
    bool _active {true};
    ApplicationState _applicationState {ApplicationState::Active};
};

} // namespace rt
