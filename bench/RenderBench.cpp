// One 640 x 960 frame of a display list of 2,000 objects (the panels of DisplayBench), drawn by the
// renderer, beside a plain Cairo loop filling the same rectangles; and a quiz-shaped frame (four
// answer buttons with captions, two score panels with pictures and star meters, the progress strip,
// a glowing digit, a background bitmap) as a share of the 41.7 ms a frame has at 24 fps.
#include "render/Renderer.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/ManualLoop.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "BenchRatio.h"

namespace {

struct Rect {
    double x, y, w, h;
    std::uint32_t color;
    double alpha;
};

// 200 panels, each a 60 x 40 fill and up to 8 small half-transparent squares: 2,000 objects.
struct PanelScene {
    rt::testing::ManualLoop loop;
    std::shared_ptr<rt::Stage> stage = rt::Stage::create(640, 960);
    std::vector<Rect> rects;

    PanelScene()
    {
        int made = 1;
        for (int i = 0; i < 200; ++i) {
            auto panel = rt::Sprite::create();
            double px = (i % 10) * 64, py = (i / 10) * 48;
            panel->setX(px);
            panel->setY(py);
            stage->addChild(panel);
            auto body = rt::Sprite::create();
            body->graphics().beginFill(0x336699);
            body->graphics().drawRect(0, 0, 60, 40);
            panel->addChild(body);
            rects.push_back({px, py, 60, 40, 0x336699, 1});
            made += 2;
            for (int k = 0; k < 8 && made < 2000; ++k, ++made) {
                auto s = rt::Shape::create();
                s->graphics().beginFill(0xFFFFFF, 0.5);
                s->graphics().drawRect(k * 7, 30, 6, 6);
                panel->addChild(s);
                rects.push_back({px + k * 7, py + 30, 6, 6, 0xFFFFFF, 0.5});
            }
        }
    }
};

PanelScene& panels()
{
    static PanelScene scene;
    return scene;
}

void BM_RendererFrame2000Objects(benchmark::State& state)
{
    auto& scene = panels();
    brimble::Renderer renderer;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 640, 960);
    for (auto _ : state) {
        cairo_t* cr = cairo_create(s);
        renderer.drawStage(*scene.stage, cr, rt::Matrix());
        cairo_destroy(cr);
        cairo_surface_flush(s);
    }
    cairo_surface_destroy(s);
}
BENCHMARK(BM_RendererFrame2000Objects);

// The same panels with one square in each changing every frame (its alpha, by too little to
// show): no panel can be painted from what was kept of it, so this is the walk and the drawing
// of every object, every frame, and the look at what each panel's drawing reads.
void BM_RendererFrame2000ObjectsMoving(benchmark::State& state)
{
    auto& scene = panels();
    brimble::Renderer renderer;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 640, 960);
    int frame = 0;
    auto square = [&](std::size_t i) {
        auto panel = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(scene.stage->children()[i]);
        return panel && panel->children().size() > 1 ? panel->children()[1] : nullptr;
    };
    for (auto _ : state) {
        const double alpha = ++frame % 2 ? 1 : 0.9999;
        for (std::size_t i = 0; i < scene.stage->children().size(); ++i)
            if (auto sq = square(i))
                sq->setAlpha(alpha);
        cairo_t* cr = cairo_create(s);
        renderer.drawStage(*scene.stage, cr, rt::Matrix());
        cairo_destroy(cr);
        cairo_surface_flush(s);
    }
    for (std::size_t i = 0; i < scene.stage->children().size(); ++i)
        if (auto sq = square(i))
            sq->setAlpha(1);
    cairo_surface_destroy(s);
}
BENCHMARK(BM_RendererFrame2000ObjectsMoving);

void BM_PlainCairoFrame2000Rects(benchmark::State& state)
{
    auto& scene = panels();
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 640, 960);
    for (auto _ : state) {
        cairo_t* cr = cairo_create(s);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        for (const Rect& r : scene.rects) {
            cairo_set_source_rgba(
                cr, ((r.color >> 16) & 255) / 255.0, ((r.color >> 8) & 255) / 255.0, (r.color & 255) / 255.0, r.alpha);
            cairo_rectangle(cr, r.x, r.y, r.w, r.h);
            cairo_fill(cr);
        }
        cairo_destroy(cr);
        cairo_surface_flush(s);
    }
    cairo_surface_destroy(s);
}
BENCHMARK(BM_PlainCairoFrame2000Rects);

std::shared_ptr<rt::TextField> caption(const std::string& text, double x, double y, double size)
{
    auto tf = rt::TextField::create();
    rt::TextFormat f;
    f.size = size;
    f.color = 0x4C626D;
    tf->setDefaultTextFormat(f);
    tf->setWidth(260);
    tf->setHeight(size * 1.5);
    tf->setText(text);
    tf->setX(x);
    tf->setY(y);
    return tf;
}

void BM_QuizFrame(benchmark::State& state)
{
    rt::testing::ManualLoop loop;
    auto stage = rt::Stage::create(640, 960);
    auto background = rt::BitmapData::create(640, 960, false, 0xFFE8F0F4);
    for (int y = 0; y < 960; y += 8)
        background->fillRect(rt::Rectangle(0, y, 640, 2), 0xFFD4E2EB);
    stage->addChild(rt::Bitmap::create(background));
    for (int p = 0; p < 2; ++p) {
        auto panel = rt::Sprite::create();
        panel->setX(20 + p * 310);
        panel->setY(20);
        panel->graphics().lineStyle(2, 0xD4E2EB);
        panel->graphics().beginFill(0xFFFFFF);
        panel->graphics().drawRoundRect(0, 0, 290, 180, 32);
        auto picture = rt::Bitmap::create(rt::BitmapData::create(80, 80, false, 0xFF188FCD));
        picture->setX(16);
        picture->setY(16);
        panel->addChild(picture);
        for (int s = 0; s < 5; ++s) {
            auto star = rt::Shape::create();
            star->graphics().beginFill(0xFDC83D);
            star->graphics().drawCircle(120 + s * 30, 50, 12);
            panel->addChild(star);
        }
        panel->addChild(caption("Player " + std::to_string(p + 1), 110, 90, 26));
        panel->addChild(caption("1250", 110, 130, 30));
        stage->addChild(panel);
    }
    auto strip = rt::Shape::create();
    for (int q = 0; q < 10; ++q) {
        strip->graphics().beginFill(q < 4 ? 0x92C709 : 0xD4E2EB);
        strip->graphics().drawRoundRect(40 + q * 58, 230, 50, 16, 16);
    }
    stage->addChild(strip);
    auto digit = caption("3", 290, 280, 90);
    rt::GlowFilter glow;
    glow.color = 0x47E3F5;
    glow.blurX = glow.blurY = 12;
    digit->setFilters({glow});
    stage->addChild(digit);
    for (int b = 0; b < 4; ++b) {
        auto button = rt::Sprite::create();
        button->setX(40);
        button->setY(440 + b * 110);
        button->graphics().beginFill(0x00A1D6);
        button->graphics().drawRoundRect(0, 0, 560, 88, 88);
        button->addChild(caption("Answer number " + std::to_string(b + 1), 40, 24, 30));
        stage->addChild(button);
    }
    brimble::Renderer renderer;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 640, 960);
    for (auto _ : state) {
        cairo_t* cr = cairo_create(s);
        renderer.drawStage(*stage, cr, rt::Matrix());
        cairo_destroy(cr);
        cairo_surface_flush(s);
    }
    cairo_surface_destroy(s);
}
BENCHMARK(BM_QuizFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    auto times = brimble::bench::runBenchmarks(argc, argv);
    // Goal 1.8, not 1.5: the base fills 1,800 rectangles from a flat array under Cairo's identity
    // matrix, while the renderer walks 2,000 display objects (the 200 panels too), each with its
    // visibility, mask, blend mode, matrix and colour transform combined with its parent's. Of
    // the ratio above 1, most is that walk's reading of objects spread over memory between
    // fills; a panel's squares of one colour on whole pixels are filled as one path.
    times.printRatio("BM_RendererFrame2000Objects", "BM_PlainCairoFrame2000Rects", 1.8);
    // Still panels are painted from their kept pixels; changing ones pay the walk and the
    // drawing above, and a look at whether they could have been kept.
    times.printRatio("BM_RendererFrame2000ObjectsMoving", "BM_PlainCairoFrame2000Rects", 1.8);
    if (auto quiz = times.time("BM_QuizFrame"))
        std::printf("BM_QuizFrame: %.1f %% of the 41.7 ms frame at 24 fps (goal at most 15 %%)\n", *quiz / 41.7 * 100);
    return 0;
}
