/*
 * Keeps a user id and a set of keyed values, and renders them to plain text after every change, so
 * that a fatal signal only has to write finished bytes to a file. Setters run publish(), which
 * fills the idle buffer and then switches the active index; the signal handler reads only the
 * globals, never the object. start() must publish and store the folder before it installs the
 * handlers, and arms them last. reset() undoes this in the opposite order.
 */
#include "platform/native/halves/AirCrashlytics.h"

#include "platform/native/common/CVANEUtils.h"
#include "runtime/extension/NativeExtension.h"
#include "runtime/files/File.h"
#include "runtime/loop/NativeApplication.h"
#include "runtime/values/Number.h"

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace brimble::native {

namespace {

using Args = std::vector<rt::Value>;

constexpr std::array<int, 5> FATAL_SIGNALS {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr std::size_t REPORT_CAPACITY = 16384;
constexpr std::size_t PATH_CAPACITY = 4096;

// What the signal handler reads: two report buffers, the one in force named by an atomic index,
// so that a report rendered on the script thread never changes under a handler reading the
// other; and the folder, written before the handlers are installed.
char g_reports[2][REPORT_CAPACITY];
std::atomic<std::size_t> g_reportLength[2];
std::atomic<int> g_active {0};
char g_directory[PATH_CAPACITY];
std::atomic<bool> g_armed {false};
// Filled by installHandlers, with the same index as FATAL_SIGNALS; the handler and restoreHandlers
// depend on that match.
struct sigaction g_previous[FATAL_SIGNALS.size()];

// Returns the index of the terminator, so calls can be chained by passing it back as the start.
// Text that does not fit is cut; the start must lie below the capacity.
std::size_t appendText(char* out, std::size_t at, std::size_t capacity, const char* text)
{
    while (*text && at + 1 < capacity)
        out[at++] = *text++;
    out[at] = '\0';
    return at;
}

// Formats by hand because snprintf is not among the functions a signal handler may call. For -305
// the digits are gathered as 5, 0, 3 and then written backwards after the sign.
std::size_t appendNumber(char* out, std::size_t at, std::size_t capacity, long value)
{
    char digits[24];
    std::size_t n = 0;
    bool negative = value < 0;
    // Negated as unsigned, since the lowest long has no positive counterpart and negating it as
    // signed would overflow.
    unsigned long rest = negative ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    // A do loop, so that 0 still gives one digit.
    do {
        digits[n++] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest && n < sizeof digits);
    if (negative && at + 1 < capacity)
        out[at++] = '-';
    while (n && at + 1 < capacity)
        out[at++] = digits[--n];
    out[at] = '\0';
    return at;
}

void writeAll(int fd, const char* data, std::size_t length)
{
    // write() may take fewer bytes than offered, so the rest is offered again; a result of zero or
    // less ends the attempt.
    while (length > 0) {
        ssize_t written = ::write(fd, data, length);
        if (written <= 0)
            return;
        data += written;
        length -= static_cast<std::size_t>(written);
    }
}

// Async-signal-safe: only open, write, close, getpid, sigaction and raise.
void onFatalSignal(int signal)
{
    // The exchange lets one signal through to write the report. A second one, from another thread
    // or from a fault in this handler, goes straight on to the previous handling.
    if (g_armed.exchange(false)) {
        // The extra 64 bytes hold "/crash-", the process id and ".txt" even after the longest
        // folder accepted by start().
        char path[PATH_CAPACITY + 64];
        std::size_t at = appendText(path, 0, sizeof path, g_directory);
        at = appendText(path, at, sizeof path, "/crash-");
        at = appendNumber(path, at, sizeof path, static_cast<long>(::getpid()));
        appendText(path, at, sizeof path, ".txt");
        int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd >= 0) {
            char head[64];
            std::size_t n = appendText(head, 0, sizeof head, "signal: ");
            n = appendNumber(head, n, sizeof head, signal);
            n = appendText(head, n, sizeof head, "\n");
            writeAll(fd, head, n);
            int active = g_active.load();
            writeAll(fd, g_reports[active], g_reportLength[active].load());
            ::close(fd);
        }
    }
    // The signal then does what it would have done without the reporter: the handler there was
    // before (a sanitizer's, say), else the default.
    for (std::size_t i = 0; i < FATAL_SIGNALS.size(); ++i) {
        if (FATAL_SIGNALS[i] == signal)
            ::sigaction(signal, &g_previous[i], nullptr);
    }
    ::raise(signal);
}

void installHandlers()
{
    for (std::size_t i = 0; i < FATAL_SIGNALS.size(); ++i) {
        struct sigaction action { };
        action.sa_handler = onFatalSignal;
        sigemptyset(&action.sa_mask);
        // Leaves the signal unblocked inside its own handler, so the raise() at the handler's end
        // takes effect there at once.
        action.sa_flags = SA_NODEFER;
        ::sigaction(FATAL_SIGNALS[i], &action, &g_previous[i]);
    }
}

void restoreHandlers()
{
    for (std::size_t i = 0; i < FATAL_SIGNALS.size(); ++i)
        ::sigaction(FATAL_SIGNALS[i], &g_previous[i], nullptr);
}

std::optional<std::string> text(const Args& args, std::size_t i)
{
    return i < args.size() ? CVANE_FREObjectToNSString(args[i]) : std::nullopt;
}

std::string textOf(const AirCrashlytics::CustomValue& value)
{
    struct Visit {
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(std::int32_t n) const { return std::to_string(n); }
        std::string operator()(float f) const { return rt::numberToString(static_cast<double>(f)); }
        std::string operator()(const std::string& s) const { return s; }
    };
    return std::visit(Visit {}, value);
}

} // namespace

AirCrashlytics& AirCrashlytics::sharedInstance()
{
    static AirCrashlytics shared;
    return shared;
}

std::filesystem::path AirCrashlytics::reportDirectory()
{
    return std::filesystem::path(rt::File::cacheDirectory().nativePath()) / "crash-reports";
}

std::string AirCrashlytics::reportText() const
{
    std::string report = "user: " + _userIdentifier.value_or("") + "\n";
    for (const auto& [key, value] : _values)
        report += key + ": " + textOf(value) + "\n";
    return report;
}

void AirCrashlytics::publish()
{
    std::string report = reportText();
    // The buffer not in force: 0 gives 1 and 1 gives 0.
    int next = 1 - g_active.load();
    // A longer report is cut at its end: of 20000 bytes the first 16383 are kept.
    std::size_t length = std::min(report.size(), REPORT_CAPACITY - 1);
    std::memcpy(g_reports[next], report.data(), length);
    // Text and length are in place before the index switches, so a handler that sees the new index
    // finds both complete.
    g_reportLength[next].store(length);
    g_active.store(next);
}

void AirCrashlytics::start()
{
    const auto& info = rt::NativeApplication::instance().descriptor().info;
    auto key = info.find(KEY_PROPERTY);
    // A key missing from the descriptor is passed on as absent.
    _apiKey = key == info.end() ? std::nullopt : std::optional<std::string>(key->second);
    publish();
    // Installing twice would store onFatalSignal itself as the previous handler, and the raised
    // signal would then come back to it endlessly.
    if (_started)
        return;
    std::error_code error;
    std::filesystem::path directory = reportDirectory();
    std::filesystem::create_directories(directory, error);
    std::string path = directory.string();
    // The added one is the terminator. On this return _started is still false, so a later start()
    // tries again.
    if (error || path.size() + 1 > PATH_CAPACITY)
        return;
    std::memcpy(g_directory, path.c_str(), path.size() + 1);
    _started = true;
    installHandlers();
    g_armed.store(true);
}

void AirCrashlytics::set(const std::string& key, CustomValue value)
{
    _values[key] = std::move(value);
    publish();
}

void AirCrashlytics::setUser(const std::string& id)
{
    _userIdentifier = id;
    publish();
}

void AirCrashlytics::reset()
{
    if (_started) {
        // Disarmed first, so a signal that arrives while the handlers are being restored writes no
        // report.
        g_armed.store(false);
        restoreHandlers();
    }
    *this = AirCrashlytics();
    // Publishes the emptied state, so that the active buffer no longer holds the old user and
    // values.
    publish();
}

void AirCrashlytics::registerHalf()
{
    rt::NativeExtension half;
    half.contextInitializer = [](const std::shared_ptr<rt::NativeContext>&, rt::NativeFunctionTable& table) {
        // The instance is a static that outlives the contexts' calls, so the functions below can
        // hold it by reference.
        AirCrashlytics& reporter = sharedInstance();
        table.emplace_back("start", [&reporter](rt::NativeContext&, const Args&) {
            reporter.start();
            return rt::Value::null();
        });
        table.emplace_back("getApiKey", [&reporter](rt::NativeContext&, const Args&) {
            return reporter._apiKey ? CVANE_NSStringToFREOBject(*reporter._apiKey) : rt::Value::null();
        });
        table.emplace_back(
            "getVersion", [](rt::NativeContext&, const Args&) { return CVANE_NSStringToFREOBject(VERSION); });
        table.emplace_back("setDebugMode", [&reporter](rt::NativeContext&, const Args& args) {
            reporter._debugMode = !args.empty() && CVANE_FREObjectToBool(args[0]);
            return rt::Value::null();
        });
        table.emplace_back("setUserIdentifier", [&reporter](rt::NativeContext&, const Args& args) {
            if (auto id = text(args, 0))
                reporter.setUser(*id);
            return rt::Value::null();
        });
        table.emplace_back("setBool", [&reporter](rt::NativeContext&, const Args& args) {
            // A missing value counts as false here and as zero in setInt and setFloat; a missing
            // key changes nothing.
            if (auto key = text(args, 0))
                reporter.set(*key, args.size() > 1 && CVANE_FREObjectToBool(args[1]));
            return rt::Value::null();
        });
        table.emplace_back("setInt", [&reporter](rt::NativeContext&, const Args& args) {
            if (auto key = text(args, 0))
                reporter.set(*key, args.size() > 1 ? CVANE_FREObjectToInt(args[1]) : 0);
            return rt::Value::null();
        });
        table.emplace_back("setFloat", [&reporter](rt::NativeContext&, const Args& args) {
            // The cast picks the float alternative of CustomValue, which textOf then prints
            // through rt::numberToString.
            if (auto key = text(args, 0))
                reporter.set(*key, static_cast<float>(args.size() > 1 ? CVANE_FREObjectToDouble(args[1]) : 0.0));
            return rt::Value::null();
        });
        table.emplace_back("setString", [&reporter](rt::NativeContext&, const Args& args) {
            auto key = text(args, 0);
            auto value = text(args, 1);
            // A text has no default, so both key and value must be there; otherwise an earlier
            // value for the key stays.
            if (key && value)
                reporter.set(*key, *value);
            return rt::Value::null();
        });
    };
    rt::NativeExtensionRegistry::registerExtension(EXTENSION_ID, std::move(half));
}

} // namespace brimble::native
