#pragma once

// Whether a field shows a text cut to its box: some of the text, then "...", within the width and
// height the fitting allows the field.

#include "core/display/TextFitting.h"
#include "runtime/display/TextField.h"

#include <gtest/gtest.h>

#include <string>

namespace brimble::testing {

inline ::testing::AssertionResult cutWithEllipsisInItsBox(const rt::TextField& field)
{
    const std::string text = field.text();
    if (text.size() <= 3 || text.compare(text.size() - 3, 3, "...") != 0)
        return ::testing::AssertionFailure() << '"' << text << "\" is not a text cut with \"...\"";
    const TextFitting::Box box = TextFitting::box(field, false);
    if (field.textWidth() > box.maxWidth || field.textHeight() > box.maxHeight)
        return ::testing::AssertionFailure()
            << '"' << text << "\" takes " << field.textWidth() << " x " << field.textHeight() << ", its box "
            << box.maxWidth << " x " << box.maxHeight;
    return ::testing::AssertionSuccess();
}

} // namespace brimble::testing
