// The least a start can do, for bench/StartupBench to time the game's start beside: open the
// game's window over a stage of the device's portrait screen, draw one frame of it, and end.
//   brimble_bare_frame [DEVICE]     (a device profile's name; iPhone5 by default, as brimble's)
#include "render/Renderer.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/Capabilities.h"
#include "shell/SdlWindow.h"

#include <algorithm>
#include <exception>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc > 2) {
        std::cerr << "usage: brimble_bare_frame [DEVICE]\n";
        return 2;
    }
    try {
        rt::Capabilities::useProfile(argc == 2 ? argv[1] : "iPhone5");
        const rt::DeviceProfile& device = rt::Capabilities::profile();
        auto stage = rt::Stage::create(std::min(device.screenResolutionX, device.screenResolutionY),
            std::max(device.screenResolutionX, device.screenResolutionY));
        brimble::Renderer renderer;
        std::string why;
        auto window = brimble::SdlWindow::open(stage, renderer, why);
        if (!window) {
            std::cerr << "brimble_bare_frame: cannot open a window (" << why << ")\n";
            return 1;
        }
        window->present();
        std::cout << "brimble_bare_frame: drew the first frame" << std::endl;
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "brimble_bare_frame: " << e.what() << "\n";
        return 2;
    }
}
