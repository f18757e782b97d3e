/*
 * Shows the stage in an SDL window and feeds the window's input back to it. Both directions share
 * one mapping, the largest scale that fits with the rest left as black bars: drawing uses it
 * forwards and pointer positions use it backwards. A frame is drawn by cairo into a surface that
 * is kept between frames, then converted into the window's own pixels, and only the changed part
 * is redone when the kept surface is still good. Events that spoil the window's pixels set a flag
 * that forces a whole frame next time.
 */
#include "shell/SdlWindow.h"

#include "render/PixelMemory.h"
#include "render/Renderer.h"
#include "runtime/display/Stage.h"
#include "runtime/display/StageText.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/KeyboardEvent.h"
#include "runtime/loop/NativeApplication.h"

#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace brimble {

namespace {

// The same mask serves start and stop. SDL counts the users of each subsystem, so the two calls
// must match.
constexpr std::uint32_t Subsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

// Devices whose system has a back key: the Android ones.
bool hasBackKey()
{
    const auto& p = rt::Capabilities::profile();
    return p.name == "Android" || p.name == "KindleFire" || p.manufacturer.find("Android") != std::string::npos;
}

// SDL names letter keys by their lower-case character, while the stage is given the upper-case
// one: the A key comes in as 97 and leaves as 65. Other ASCII keys keep their value, and 0 means
// that there is no code for the key.
std::uint32_t keyCodeOf(SDL_Keycode key)
{
    if (key >= SDLK_a && key <= SDLK_z)
        return std::uint32_t(key - SDLK_a + 'A');
    if (key >= 0 && key < 128)
        return std::uint32_t(key);
    switch (key) {
    case SDLK_LEFT:
        return 37;
    case SDLK_UP:
        return 38;
    case SDLK_RIGHT:
        return 39;
    case SDLK_DOWN:
        return 40;
    default:
        return 0;
    }
}

} // namespace

// Owns the window, the kept surface and one use of the SDL subsystems. The renderer is only
// borrowed and must outlive the window.
struct SdlWindow::Impl {
    std::shared_ptr<rt::Stage> stage;
    Renderer* renderer {nullptr};
    SDL_Window* window {nullptr};
    // The frame drawn last, kept from one frame to the next: a fresh surface of the window's
    // size cost a page fault for each page of it before it held a pixel.
    cairo_surface_t* frame {nullptr};
    // The frame as the runtime's pixels, made when asked for and until the next frame is drawn.
    mutable std::shared_ptr<rt::BitmapData> readBack;
    // True only between a press that was handed to the stage as a touch and its release. A press
    // that went to a native text field leaves it false, so the stage never gets the move or end of
    // a touch it did not see begin.
    bool fingerDown {false};
    // The window's own pixels were lost or showed nothing yet: the next frame is drawn.
    bool mustDraw {true};
    std::uint64_t framesDrawn {0};

    // The window has to go before the subsystems it depends on. Both pointers may still be null
    // when opening failed halfway.
    ~Impl()
    {
        if (frame)
            cairo_surface_destroy(frame);
        if (window)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(Subsystems);
    }

    void size(int& w, int& h) const { SDL_GetWindowSize(window, &w, &h); }

    // Stage to window: the largest scale that fits, centred.
    void fit(int w, int h, double& scale, double& ox, double& oy) const
    {
        // A 640 by 960 stage in an 800 by 960 window could grow by 1.25 across but only by 1 down.
        // The scale is therefore 1, with a bar of 80 on the left and right and none above.
        double sw = stage->stageWidth(), sh = stage->stageHeight();
        scale = std::min(double(w) / sw, double(h) / sh);
        // Written as a negation so that it catches NaN as well as zero. The result is used as a
        // divisor when a window position is turned into a stage position.
        if (!(scale > 0))
            scale = 1;
        ox = (w - sw * scale) / 2;
        oy = (h - sh * scale) / 2;
    }

    std::shared_ptr<rt::StageText> focusedText() const
    {
        for (auto& t : stage->stageTexts()) {
            if (t->hasFocus())
                return t;
        }
        return nullptr;
    }
};

std::unique_ptr<SdlWindow> SdlWindow::open(std::shared_ptr<rt::Stage> stage, Renderer& renderer, std::string& why)
{
    if (SDL_InitSubSystem(Subsystems) != 0) {
        why = SDL_GetError();
        return nullptr;
    }
    // From here on an early return also releases the subsystems, through the destructor. That is
    // why this object is made only after they have started.
    auto impl = std::make_unique<Impl>();
    impl->stage = std::move(stage);
    impl->renderer = &renderer;
    int w = int(impl->stage->stageWidth()), h = int(impl->stage->stageHeight());
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // The first size fits the screen, leaving room for the window's frame.
        double scale = std::min({1.0, usable.w * 0.95 / w, usable.h * 0.9 / h});
        // On a usable area of 1280 by 720, a 640 by 960 stage is limited by its height: 720 * 0.9
        // / 960 is 0.675, which gives about 432 by 648. The limit of 1.0 means a small stage is
        // not enlarged.
        w = std::max(1, int(w * scale));
        h = std::max(1, int(h * scale));
    }
    impl->window = SDL_CreateWindow(
        "Brimble", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!impl->window) {
        why = SDL_GetError();
        return nullptr;
    }
    // Typed characters arrive as text events only while this is on.
    SDL_StartTextInput();
    return std::unique_ptr<SdlWindow>(new SdlWindow(std::move(impl)));
}

SdlWindow::SdlWindow(std::unique_ptr<Impl> impl)
    : _impl(std::move(impl))
{
}

// Defined here and not in the header, because the unique_ptr can only delete Impl where that type
// is complete.
SdlWindow::~SdlWindow() = default;

int SdlWindow::pixelWidth() const
{
    int w, h;
    _impl->size(w, h);
    return w;
}

int SdlWindow::pixelHeight() const
{
    int w, h;
    _impl->size(w, h);
    return h;
}

// The reverse of the drawing transform. With a left bar of 80 and a scale of 1, window x 400 is
// stage x 320; a point on the bar, say x 40, becomes -40 and so lies off the stage.
rt::Point SdlWindow::toStage(double windowX, double windowY) const
{
    int w, h;
    _impl->size(w, h);
    double scale, ox, oy;
    _impl->fit(w, h, scale, ox, oy);
    return {(windowX - ox) / scale, (windowY - oy) / scale};
}

void SdlWindow::pumpEvents()
{
    auto& stage = *_impl->stage;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            if (_onClose)
                _onClose();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                rt::NativeApplication::instance().deactivate();
            else if (e.window.event == SDL_WINDOWEVENT_RESTORED)
                rt::NativeApplication::instance().activate();
            else if (e.window.event == SDL_WINDOWEVENT_CLOSE && _onClose)
                _onClose();
            // A separate test and not another branch of the chain above, because a restored window
            // needs both the activation and a new frame.
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED
                || e.window.event == SDL_WINDOWEVENT_RESIZED || e.window.event == SDL_WINDOWEVENT_SHOWN
                || e.window.event == SDL_WINDOWEVENT_RESTORED)
                _impl->mustDraw = true;
            break;
        case SDL_MOUSEBUTTONDOWN: {
            if (e.button.button != SDL_BUTTON_LEFT)
                break;
            rt::Point p = toStage(e.button.x, e.button.y);
            bool onText = false;
            // Native text fields are asked before the stage. The first visible one under the
            // pointer takes the focus, and the press goes no further.
            for (auto& t : stage.stageTexts()) {
                if (t->visible() && t->viewPort().contains(p.x, p.y)) {
                    t->assignFocus();
                    onText = true;
                    break;
                }
            }
            if (onText)
                break;
            _impl->fingerDown = true;
            stage.touchBegin(p.x, p.y);
            break;
        }
        case SDL_MOUSEMOTION:
            if (_impl->fingerDown) {
                rt::Point p = toStage(e.motion.x, e.motion.y);
                stage.touchMove(p.x, p.y);
            }
            break;
        case SDL_MOUSEWHEEL: {
            // Scrolls a web view under the pointer; the display list takes no wheel.
            int x = 0;
            int y = 0;
            // The position is asked for separately to find what lies under the pointer. Some
            // systems report the wheel reversed, and the sign is turned back for those.
            SDL_GetMouseState(&x, &y);
            rt::Point p = toStage(x, y);
            stage.mouseWheel(p.x, p.y, e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
            break;
        }
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && _impl->fingerDown) {
                _impl->fingerDown = false;
                rt::Point p = toStage(e.button.x, e.button.y);
                stage.touchEnd(p.x, p.y);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = e.type == SDL_KEYDOWN;
            SDL_Keycode key = e.key.keysym.sym;
            if (key == SDLK_ESCAPE) {
                if (hasBackKey()) {
                    // Both the press and the release are offered to the game, but only an untaken
                    // press minimises, so one stroke cannot do it twice.
                    const bool taken = rt::NativeApplication::instance().dispatchKey(
                        down ? rt::KeyboardEvent::KEY_DOWN : rt::KeyboardEvent::KEY_UP, BACK_KEY);
                    // What the game leaves to the phone, Android does: the app goes to the
                    // background (the minimised window's event tells the game).
                    if (down && !taken)
                        SDL_MinimizeWindow(_impl->window);
                }
                break;
            }
            // Ctrl+A (Cmd+A) selects the whole text of the focused field, so that what is typed next
            // replaces it.
            const bool selectAll = down && key == SDLK_a && (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
            // While a native text field has the focus it takes the key events, and the stage sees
            // none of them. Ordinary characters are not handled here, as they arrive as text
            // events.
            if (auto text = _impl->focusedText()) {
                if (selectAll)
                    text->selectRange(0, static_cast<int>(text->text().size()));
                else if (down && (key == SDLK_RETURN || key == SDLK_KP_ENTER))
                    text->pressReturn();
                else if (down && key == SDLK_BACKSPACE)
                    text->pressBackspace();
                break;
            }
            if (selectAll) {
                // The cast gives null when the focus is empty or is not a text field, and the
                // shortcut then does nothing.
                if (auto field = std::dynamic_pointer_cast<rt::TextField>(stage.focus()))
                    field->setSelection(0, field->length());
                break;
            }
            std::uint32_t code = key == SDLK_RETURN || key == SDLK_KP_ENTER ? 13
                : key == SDLK_BACKSPACE                                     ? 8
                                                                            : keyCodeOf(key);
            if (code == 0)
                break;
            // Printable keys reach the focus as text input; their key events come with it.
            bool printable = code >= 32 && code < 127 && code != 127;
            if (down && !printable)
                stage.keyDown(code);
            else if (!down && !printable)
                stage.keyUp(code);
            break;
        }
        case SDL_TEXTINPUT:
            if (auto text = _impl->focusedText())
                text->typeKeys(e.text.text);
            else
                stage.typeText(e.text.text);
            break;
        default:
            break;
        }
    }
}

void SdlWindow::present()
{
    // Asked for on each call and not kept, because SDL makes the old surface invalid when the
    // window is resized.
    SDL_Surface* target = SDL_GetWindowSurface(_impl->window);
    if (!target)
        return;
    int w = target->w, h = target->h;
    double scale, ox, oy;
    _impl->fit(w, h, scale, ox, oy);
    const rt::Matrix toDevice(scale, 0, 0, scale, ox, oy);
    // A still stage costs a comparison of what its drawing reads, not a frame.
    const bool changed = _impl->renderer->stageChanged(*_impl->stage, toDevice);
    // A reference to the member, so that a surface replaced below is also the one kept for the
    // next frame.
    cairo_surface_t*& frame = _impl->frame;
    const bool sameSize
        = frame && cairo_image_surface_get_width(frame) == w && cairo_image_surface_get_height(frame) == h;
    if (!changed && !_impl->mustDraw && sameSize)
        return;
    // Over the frame it still shows, only where the stage changed: a turning wheel costs its
    // own pixels, not the window's.
    std::optional<rt::Rectangle> area;
    // Partial drawing relies on the old pixels around the area. After a resize or lost window
    // pixels they can't be relied on, so the area stays empty and the whole window is drawn.
    if (changed && sameSize && !_impl->mustDraw)
        area = _impl->renderer->changedArea();
    int x0 = 0, y0 = 0, x1 = w, y1 = h;
    if (area) {
        // The area may reach past the window: one from -5 to 30 across becomes 0 to 30. The far
        // edge is never clamped below the near one, so the size can't be negative.
        x0 = std::clamp(int(area->x), 0, w), y0 = std::clamp(int(area->y), 0, h);
        x1 = std::clamp(int(area->right()), x0, w), y1 = std::clamp(int(area->bottom()), y0, h);
        // The change lies wholly outside the window, so the frame counter and the stored copy stay
        // as they are.
        if (x1 == x0 || y1 == y0)
            return;
    }
    _impl->mustDraw = false;
    ++_impl->framesDrawn;
    if (!sameSize) {
        if (frame)
            cairo_surface_destroy(frame);
        frame = PixelMemory::imageSurface(CAIRO_FORMAT_ARGB32, w, h);
    }
    // The stored copy shows the old frame. Callers that already hold it keep it unchanged, since
    // it is shared and not reused.
    _impl->readBack.reset();
    cairo_t* cr = cairo_create(frame);
    if (!area) {
        // Black fills the bars beside the stage, which drawStage can't reach because of the clip
        // below.
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
    } else {
        cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
        cairo_clip(cr);
    }
    // Clips add up in cairo, so a partial frame is limited to both the changed area and the stage.
    // Objects that stick out over the stage's edge don't spill into the bars.
    cairo_rectangle(cr, ox, oy, _impl->stage->stageWidth() * scale, _impl->stage->stageHeight() * scale);
    cairo_clip(cr);
    _impl->renderer->drawStage(*_impl->stage, cr, toDevice);
    cairo_destroy(cr);
    // Cairo must finish its pending drawing before the pixels are read directly.
    cairo_surface_flush(frame);
    const int stride = cairo_image_surface_get_stride(frame);
    const int bytesPerPixel = target->format->BytesPerPixel;
    SDL_LockSurface(target);
    // Both pointers start at the area's top left corner: y0 whole rows down, then x0 pixels in.
    // Row length and pixel size are taken separately for each side, since the window's format may
    // differ from cairo's four bytes per pixel.
    SDL_ConvertPixels(x1 - x0, y1 - y0, SDL_PIXELFORMAT_ARGB8888,
        cairo_image_surface_get_data(frame) + std::ptrdiff_t(y0) * stride + std::ptrdiff_t(x0) * 4, stride,
        target->format->format,
        static_cast<unsigned char*>(target->pixels) + std::ptrdiff_t(y0) * target->pitch
            + std::ptrdiff_t(x0) * bytesPerPixel,
        target->pitch);
    SDL_UnlockSurface(target);
    if (area) {
        const SDL_Rect shown {x0, y0, x1 - x0, y1 - y0};
        SDL_UpdateWindowSurfaceRects(_impl->window, &shown, 1);
    } else {
        SDL_UpdateWindowSurface(_impl->window);
    }
}

std::uint64_t SdlWindow::framesDrawn() const
{
    return _impl->framesDrawn;
}

// Copies the kept surface on the first request after a frame and returns the same copy until the
// next one is drawn. It is null before the first frame.
std::shared_ptr<rt::BitmapData> SdlWindow::readBack() const
{
    cairo_surface_t* frame = _impl->frame;
    if (!frame || framesDrawn() == 0)
        return nullptr;
    if (!_impl->readBack) {
        const int w = cairo_image_surface_get_width(frame), h = cairo_image_surface_get_height(frame);
        const unsigned char* data = cairo_image_surface_get_data(frame);
        const int stride = cairo_image_surface_get_stride(frame);
        auto pixels = rt::BitmapData::create(w, h, false, 0xFF000000u);
        auto& px = pixels->pixels();
        for (int y = 0; y < h; ++y) {
            // Source rows are found by the stride in bytes, which may include padding, while the
            // target rows follow each other with exactly w pixels.
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
            std::uint32_t* out = px.data() + std::ptrdiff_t(y) * w;
            for (int x = 0; x < w; ++x)
                out[x] = row[x] | 0xFF000000u;
        }
        _impl->readBack = std::move(pixels);
    }
    return _impl->readBack;
}

} // namespace brimble
