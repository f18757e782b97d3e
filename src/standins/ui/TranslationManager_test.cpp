/*
 * Checks the table lookup, the fallback to the key, placeholder filling and the text field setter.
 */
#include "ui/TranslationManager.h"

#include "runtime/display/TextField.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

TEST(TranslationManager, FillsEveryPlaceholderAndFallsBackToTheKey)
{
    EXPECT_EQ(TranslationManager::getText("OK_BTN"), "OK");
    EXPECT_EQ(TranslationManager::getText("NO_SUCH_KEY"), "NO_SUCH_KEY");
    // This template is no table key, so it comes back as its own text and is then filled: the
    // repeated name twice, the unused member not at all.
    EXPECT_EQ(TranslationManager::getText(
                  "{name} vs {name}: {score}", rt::Value::object({{"name", "Ada"}, {"score", 12}, {"unused", "x"}})),
        "Ada vs Ada: 12");
    // A value holding a placeholder is not filled again.
    EXPECT_EQ(TranslationManager::getText("{a}{b}", rt::Value::object({{"a", "{b}"}, {"b", "B"}})), "{b}B");

    auto field = rt::TextField::create();
    TranslationManager::setText(field, "LOADING_DATA", rt::Value::null(), true, true);
    EXPECT_EQ(field->text(), "Loading...");
    // Passes as long as the null field is skipped without a crash.
    TranslationManager::setText(nullptr, "LOADING_DATA");
}

} // namespace
} // namespace brimble
