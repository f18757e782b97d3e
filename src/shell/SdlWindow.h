#pragma once

#include "runtime/display/BitmapData.h"
#include "runtime/geom/Point.h"

#include <functional>
#include <memory>
#include <string>

namespace rt {
class Stage;
}

namespace brimble {

class Renderer;

// The desktop window "Brimble" (SDL2): shows the stage at the window's pixel scale with its aspect
// kept (bars around), and turns the window's input into the runtime's on the script thread. The
// left button is the finger: press, drag and release are touches at stage points; a press inside a
// visible native text box focuses it instead. Keys go to the focus and typed text to a focused input
// text field or native text box; Escape is the back key where the device has one; minimising and
// restoring deactivate and activate the application; closing calls the close handler.
//
// It owns SDL's video and events subsystems only (sound has its own), so it never shuts SDL down as a
// whole.
class SdlWindow {
public:
    // The back key's code as the application object hears it.
    static constexpr std::uint32_t BACK_KEY = 16777238;

    // Opens the window, fitted to the screen; null with `why` set when SDL cannot.
    static std::unique_ptr<SdlWindow> open(std::shared_ptr<rt::Stage> stage, Renderer& renderer, std::string& why);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    void setCloseHandler(std::function<void()> handler) { _onClose = std::move(handler); }
    // Takes every waiting window event and hands it to the stage (or the application).
    void pumpEvents();
    // Draws the stage into the window and shows it, unless the window shows it already: nothing
    // the drawing reads changed since the last frame drawn, and the window was neither uncovered
    // nor resized since. Where the stage changed in part, only that part is drawn over the frame
    // shown.
    void present();
    // Frames drawn and shown since the window opened.
    std::uint64_t framesDrawn() const;
    // The last frame shown, in window pixels.
    std::shared_ptr<rt::BitmapData> readBack() const;

    int pixelWidth() const;
    int pixelHeight() const;
    // A point of the window (in its own coordinates) on the stage, bars counted.
    rt::Point toStage(double windowX, double windowY) const;

private:
    struct Impl;
    explicit SdlWindow(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
    std::function<void()> _onClose;
};

} // namespace brimble
