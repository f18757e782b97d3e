#include "shell/SignalWatch.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace brimble {

namespace {

// The write end of the running watch's pipe, read by the handler.
volatile std::sig_atomic_t g_writeEnd = -1;
struct sigaction g_previousInt;
struct sigaction g_previousTerm;

void onSignalCaught(int signal)
{
    int saved = errno;
    unsigned char byte = static_cast<unsigned char>(signal);
    if (g_writeEnd >= 0)
        (void)!::write(g_writeEnd, &byte, 1);
    errno = saved;
}

} // namespace

SignalWatch::SignalWatch(std::function<void(int)> onSignal)
    : _onSignal(std::move(onSignal))
{
    if (g_writeEnd >= 0)
        throw std::logic_error("SignalWatch: one watch at a time");
    if (::pipe2(_pipe, O_CLOEXEC) != 0)
        throw std::runtime_error("SignalWatch: no pipe");
    // A handler never blocks: should the pipe ever be full, a signal is already waiting there.
    ::fcntl(_pipe[1], F_SETFL, ::fcntl(_pipe[1], F_GETFL) | O_NONBLOCK);
    g_writeEnd = _pipe[1];
    _thread = std::thread([this] { watch(); });
    struct sigaction action { };
    action.sa_handler = onSignalCaught;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, &g_previousInt);
    ::sigaction(SIGTERM, &action, &g_previousTerm);
}

SignalWatch::~SignalWatch()
{
    ::sigaction(SIGINT, &g_previousInt, nullptr);
    ::sigaction(SIGTERM, &g_previousTerm, nullptr);
    // Byte 0 is no signal: it tells the thread to end.
    unsigned char stop = 0;
    while (::write(_pipe[1], &stop, 1) < 0 && (errno == EINTR || errno == EAGAIN))
        std::this_thread::yield();
    _thread.join();
    g_writeEnd = -1;
    ::close(_pipe[0]);
    ::close(_pipe[1]);
}

void SignalWatch::watch()
{
    for (;;) {
        unsigned char byte = 0;
        ssize_t n = ::read(_pipe[0], &byte, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || byte == 0)
            return;
        _onSignal(byte);
    }
}

} // namespace brimble
