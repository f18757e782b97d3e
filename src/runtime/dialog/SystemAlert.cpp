/*
 * Shows SDL's blocking message box on a detached thread and posts the pressed index back through a
 * channel tied to the caller's loop.
 */
#include "runtime/dialog/SystemAlert.h"

#include "runtime/loop/IoChannel.h"

#include <SDL.h>

#include <thread>
#include <vector>

namespace rt {

void SystemAlert::show(Request request, std::function<void(unsigned pressed)> answered)
{
    auto channel = IoChannel::create();
    // Runs on the calling thread, before the worker starts, so the answer returns to the caller's
    // loop.
    channel->attachCurrentLoop();
    std::thread([request = std::move(request), answered = std::move(answered), channel] {
        std::vector<SDL_MessageBoxButtonData> buttons;
        // The button holds a bare pointer into the captured request, which lives as long as this
        // lambda runs.
        buttons.push_back({SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, request.firstButton.c_str()});
        if (request.secondButton)
            buttons.push_back({SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, request.secondButton->c_str()});
        SDL_MessageBoxData box {SDL_MESSAGEBOX_INFORMATION, nullptr, request.title.c_str(), request.message.c_str(),
            static_cast<int>(buttons.size()), buttons.data(), nullptr};
        int pressed = -1;
        // A failed call and a negative index both become 0, so the cast below never sees -1.
        if (SDL_ShowMessageBox(&box, &pressed) != 0 || pressed < 0)
            pressed = 0;
        // SDL keeps its error text per thread; this thread ends here.
        SDL_TLSCleanup();
        channel->post([answered, pressed, channel] { answered(static_cast<unsigned>(pressed)); });
    }).detach();
}

} // namespace rt
