/*
 * Turns the command line into an Options value, or into a text and an exit code with which the
 * caller leaves. parseOptions walks the arguments once from left to right and returns at the first
 * mistake, so a run reports one mistake at most; numeric values pass through number and mistakes
 * through failure. Absent options do not by themselves mean an error: help comes back that way
 * with exit code 0, a mistake with 2. Nothing here prints, exits or looks at the file system.
 */
#include "Options.h"

#include <charconv>

namespace devserver {

namespace {

// The whole text must be one decimal number within low..high, both included. from_chars skips no
// blanks and takes no plus sign, and the check on end refuses leftovers: "12s" stops after "12"
// and gives nullopt. Empty and overflowing texts come back through error.
std::optional<long> number(const std::string& text, long low, long high)
{
    long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

ParsedOptions failure(const std::string& message)
{
    return {std::nullopt, "devserver: " + message + "\n(devserver --help lists the options)\n", 2};
}

} // namespace

// The defaults quoted in this text are only words: parseOptions starts from whatever Options
// initialises itself to, so a changed default has to be changed here as well.
std::string usage()
{
    return R"(Usage: devserver --data-dir DIR [options]

Plays the game's outside parties on loopback over HTTPS: the services "game", "platform",
"realtime", "music" and "storage", each on its own port, and a control port for tests.

On first start in DIR it makes a test CA (ca.pem, ca-key.pem) and a server certificate for
localhost, *.localhost and 127.0.0.1 signed by it (server.pem, server-key.pem); later starts
reuse them. DIR also holds the request log of the run (requests.jsonl, one JSON object per
line) and the servers' state (state.db).

When everything listens it prints, one per line:
  ca PATH                  the CA certificate clients must trust
  log PATH                 the request log
  service NAME URL         once per service, e.g. "service game https://127.0.0.1:41234"
  control URL              the control interface
  ready
It stops on SIGTERM, SIGINT or the control call POST /stop, and prints "stopped".

Options:
  --data-dir DIR           where certificates, log and state live (made if missing)
  --host ADDRESS           address to listen on (default 127.0.0.1)
  --port NAME=PORT         fixed port for a service or "control" (default: ephemeral)
  --storage-dir DIR        the storage service's files: samples/ and albums/ (default: none)
  --max-body-bytes N       largest request body accepted (default 16777216); larger gets 413
  --keep-alive-seconds N   how long an idle connection is kept (default 2)
  --threads N              request threads per listener (default 16)
  --login-window-seconds N the window in which five failed e-mail logins of one address
                           refuse the next with TOO_FREQUENT_ATTEMPTS (default 300)
  --help                   this text
)";
}

ParsedOptions parseOptions(const std::vector<std::string>& arguments)
{
    Options options;
    bool haveDir = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h")
            return {std::nullopt, usage(), 0};
        // This list and the chain of branches below must name the same options. A name only in
        // this list would swallow its value and do nothing; a name only in the chain would be
        // refused as unknown.
        bool takesValue = argument == "--data-dir" || argument == "--storage-dir" || argument == "--host"
            || argument == "--port" || argument == "--max-body-bytes" || argument == "--keep-alive-seconds"
            || argument == "--threads" || argument == "--login-window-seconds";
        if (!takesValue)
            return failure("unknown option " + argument);
        if (i + 1 >= arguments.size())
            return failure(argument + " needs a value");
        // The next argument is taken as the value whatever it looks like, so "--host --help" sets
        // the host to "--help". A repeated option overwrites its earlier value, while --port adds
        // up over different names.
        const std::string& value = arguments[++i];
        if (argument == "--data-dir") {
            if (value.empty())
                return failure("--data-dir needs a directory");
            options.dataDir = value;
            haveDir = true;
        } else if (argument == "--storage-dir") {
            if (value.empty())
                return failure("--storage-dir needs a directory");
            options.storageDir = value;
        } else if (argument == "--host") {
            if (value.empty())
                return failure("--host needs an address");
            options.listener.host = value;
        } else if (argument == "--port") {
            size_t equals = value.find('=');
            std::string name = value.substr(0, equals);
            bool known = name == "control";
            for (const char* service : App::serviceNames)
                known = known || name == service;
            // Without "=" the number must not be parsed at all: equals + 1 would wrap to 0 and
            // read the whole text. "game=8443" splits into "game" and 8443; "game=0" is refused,
            // since an ephemeral port is had by leaving the option out.
            auto port = equals == std::string::npos ? std::nullopt : number(value.substr(equals + 1), 1, 65535);
            if (!known || !port)
                return failure("--port wants NAME=PORT with NAME a service or \"control\", got " + value);
            options.ports[name] = static_cast<int>(*port);
        } else if (argument == "--max-body-bytes") {
            auto bytes = number(value, 1, 1L << 34);
            if (!bytes)
                return failure("--max-body-bytes wants a positive number");
            options.listener.maxBodyBytes = static_cast<size_t>(*bytes);
        } else if (argument == "--keep-alive-seconds") {
            auto seconds = number(value, 0, 3600);
            if (!seconds)
                return failure("--keep-alive-seconds wants 0 to 3600");
            options.listener.keepAliveSeconds = static_cast<int>(*seconds);
        } else if (argument == "--threads") {
            auto threads = number(value, 1, 1024);
            if (!threads)
                return failure("--threads wants 1 to 1024");
            options.listener.threads = static_cast<size_t>(*threads);
        } else if (argument == "--login-window-seconds") {
            auto seconds = number(value, 0, 86400);
            if (!seconds)
                return failure("--login-window-seconds wants 0 to 86400");
            options.loginWindowSeconds = static_cast<int>(*seconds);
        }
    }
    if (!haveDir)
        return failure("--data-dir is required");
    return {std::move(options), {}, 0};
}

} // namespace devserver
