#pragma once

#include "core/display/StageMetrics.h"
#include "runtime/values/Value.h"

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace rt {
class BitmapData;
class DisplayObject;
class DisplayObjectContainer;
class EventDispatcher;
class InteractiveObject;
class NumberFormatter;
struct Rectangle;
class Shape;
class Sprite;
class Stage;
class TextField;
} // namespace rt

namespace brimble {

// The device-scaling state every screen lays itself out by, and the toolkit's static helpers for
// the display list, events, pictures, text fitting and number formatting. Never instantiated.
class UIUtils {
public:
    UIUtils() = delete;

    using PictureCallback
        = std::function<void(const std::shared_ptr<rt::BitmapData>&, const std::shared_ptr<rt::DisplayObject>&)>;

    static constexpr double DEFAULT_WIDTH = 640;
    static constexpr double DEFAULT_HEIGHT = 960;
    // Written once at start-up from the stage; before that 0, 0, NaN and null. The stage and its
    // size are the core's (StageMetrics), which the services below the toolkit read.
    static inline int& stageHeight = StageMetrics::stageHeight;
    static inline int& stageWidth = StageMetrics::stageWidth;
    static inline double scaleRatio {std::numeric_limits<double>::quiet_NaN()};
    static inline std::shared_ptr<rt::Stage>& stage = StageMetrics::stage;

    // Display list.
    static void addChildAtPosition(const std::shared_ptr<rt::DisplayObject>& displayObject,
        const std::shared_ptr<rt::DisplayObjectContainer>& container, int x, int y, double scale = 1.0);
    static void removeFromParent(const std::shared_ptr<rt::DisplayObject>& obj);
    static void removeChildren(const std::shared_ptr<rt::DisplayObjectContainer>& target,
        const std::shared_ptr<rt::DisplayObject>& keep = nullptr);
    static void setDisplayObjectFromRect(const std::shared_ptr<rt::DisplayObject>& dO, const rt::Rectangle& rect);
    static void printRect(const std::shared_ptr<rt::DisplayObject>& view);
    // 0 asks for the sign-in screens' background colour.
    static std::shared_ptr<rt::Shape> createDefaultBackground(std::uint32_t backgroundColor = 0);
    static std::shared_ptr<rt::Shape> createPaddingShape(double yPosition);
    // Calls back once, on the `frames`-th enter-frame of the stage after the call; a count below 1
    // is taken as 1.
    static void delayWithFrames(std::function<void()> callback, int frames = 1);
    // Captures `source` at the stage's size, plays the camera sound and a white flash over the
    // stage, and hands the picture over once the flash has faded.
    static void takeScreenshot(const std::shared_ptr<rt::Sprite>& source,
        std::function<void(const std::shared_ptr<rt::BitmapData>&)> callback);

    // Events.
    static void addHoverListener(const std::shared_ptr<rt::InteractiveObject>& button,
        std::function<void(const std::shared_ptr<rt::InteractiveObject>&, bool)> listener,
        bool useWeakReference = true);
    static std::function<void()> triggerClick(const std::shared_ptr<rt::EventDispatcher>& b);
    static std::function<void()> switchFocusTo(const std::shared_ptr<rt::InteractiveObject>& newFocus);

    // Picture callbacks: a smoothed bitmap of that size added to the container.
    static PictureCallback loadRectangularPicture(int width = 70, int height = 70);
    static PictureCallback loadPicture(int size = 70);

    // Text fitting: one point off per pass until the text fits the field's box; the size never
    // goes below 1, so a text that cannot fit, or a field of width 0, ends there.
    static bool autosize(const std::shared_ptr<rt::TextField>& txt);
    static rt::Value autosizeReturnSize(const std::shared_ptr<rt::TextField>& txt);
    static void autosizeAndCenter(const std::shared_ptr<rt::TextField>& txt);
    static bool truncate(const std::shared_ptr<rt::TextField>& txt);
    static void reduceFontSizeIfWidthTooBig(const std::shared_ptr<rt::TextField>& textfield, int maxIteration = 5);
    static bool reduceFontSizeIfHeightTooBig(const std::shared_ptr<rt::TextField>& textfield, int maxIteration = 5);
    static bool limitTextFieldLineCount(const std::shared_ptr<rt::TextField>& textfield, int lines);
    static void setNumberOfLinesToSpaces(const std::shared_ptr<rt::TextField>& textField);
    static void setTextSize(const std::shared_ptr<rt::TextField>& textfield, int size);
    static void underline(const std::shared_ptr<rt::TextField>& textfield);
    static void verticalCenterTextfield(const std::shared_ptr<rt::TextField>& textfield);
    static void verticalCenterTextfieldWithSibling(
        const std::shared_ptr<rt::TextField>& textfield, const std::shared_ptr<rt::DisplayObject>& sibling);
    static void baseAlignTextfield(const std::shared_ptr<rt::TextField>& textfield, int textfieldHeight);

    // Strings and numbers.
    static std::string getFormattedNumber(double num);
    static std::string formatAmount(std::string_view amount);
    static std::string formatTime(int value);
    static std::string replaceAll(std::string_view value, std::string_view fnd, std::string_view rpl);
    // Non-overlapping occurrences of `letter`, a pattern of plain characters.
    static int countSubstrings(std::string_view s, std::string_view letter);
    static std::string limitStringLength(std::string_view string, int length);
    // Null outside 0 to 4.
    static rt::Value intToRoman(int i);
    // 0 for a maxValue of 0.
    static int getTargetFrame(int currentValue, int maxValue, int maxFrame = 100);
    static void displayMonthAndWeekFromNextSundayTimestamp(
        const std::shared_ptr<rt::TextField>& textfield, int weekOffset, double timestampNextSunday);

    static void resetForTesting();

private:
    static constexpr int MAX_REDUCE_FONT_SIZE_ITERATION = 5;
    static inline std::shared_ptr<rt::NumberFormatter> formatter;
};

} // namespace brimble
