#include "App.h"
#include "Options.h"

#include <csignal>
#include <iostream>
#include <pthread.h>
#include <thread>

int main(int argc, char** argv)
{
    auto parsed = devserver::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options) {
        (parsed.exitCode == 0 ? std::cout : std::cerr) << parsed.message;
        return parsed.exitCode;
    }

    // A peer that goes away mid-reply must not kill the process.
    std::signal(SIGPIPE, SIG_IGN);
    // SIGINT and SIGTERM are taken by one thread with sigwait, so no handler runs on a request
    // thread; SIGUSR1 lets main end that thread. Blocked before any thread starts, so all inherit it.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    devserver::App app(std::move(*parsed.options));
    std::thread signalThread([&app, signals] {
        int received = 0;
        while (sigwait(&signals, &received) == 0) {
            app.requestStop();
            if (received == SIGUSR1)
                return;
        }
    });

    int status = 0;
    try {
        app.start();
        app.printEndpoints(std::cout);
        app.waitForStopRequest();
    } catch (const std::exception& e) {
        std::cerr << "devserver: " << e.what() << '\n';
        status = 1;
    }
    app.stop();
    pthread_kill(signalThread.native_handle(), SIGUSR1);
    signalThread.join();
    if (status == 0)
        std::cout << "stopped" << std::endl;
    return status;
}
