/*
 * Gives widget tests a common setup: load() fills the symbol library, then make() builds objects
 * from it. Trace messages gather in one list. Button's reset runs before loading and again after
 * each test, so what it clears does not carry over.
 */
#pragma once

#include "Button.h"
#include "WidgetBases.h"

#include "art/SymbolLibrary.h"

#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/ManualLoop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace brimble::testing {

// A library with the widget bases and the given manifest text, a stage, and the trace lines.
struct WidgetTest : ::testing::Test {
    rt::testing::ManualLoop loop;
    SymbolLibrary library;
    std::shared_ptr<rt::Stage> stage = rt::Stage::create(640, 960);
    std::vector<std::string> traces;

    void load(const char* json, bool withAssets = false)
    {
        Button::resetForTesting();
        WidgetBases::registerAll(library);
        library.setTrace([this](std::string_view m) { traces.emplace_back(m); });
        // Null skips the manifest and leaves the widget bases, plus the symbol directory if asked
        // for.
        if (json)
            library.loadText(json);
        if (withAssets)
            library.loadDirectory(BRIMBLE_SYMBOLS_DIR);
    }
    void TearDown() override { Button::resetForTesting(); }

    template<typename T> std::shared_ptr<T> make(const char* className)
    {
        auto object = library.createAs<T>(className);
        // Not fatal: after a failed creation the frame still runs and the caller gets the empty
        // pointer.
        EXPECT_TRUE(object) << className;
        loop.stepFrames(1);
        return object;
    }
    static std::string label(const rt::MovieClip& clip) { return clip.currentLabel().value_or("(none)"); }
};

} // namespace brimble::testing
