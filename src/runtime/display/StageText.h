#pragma once

#include "runtime/geom/Rectangle.h"
#include "runtime/loop/EventDispatcher.h"
#include "runtime/values/ScriptObject.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

class BitmapData;
class Stage;

struct StageTextInitOptions {
    bool multiline {false};
};

// The native text input stand-in: a text entry box floating above the display list at a viewport in
// stage pixels. Headless, its soft keyboard is scripted: tests (and the shell) type, press Return and
// dismiss it.
//
// Events: assignFocus() (on a stage, visible, not yet focused) sends "focusIn", then
// "softKeyboardActivating", then "softKeyboardActivate"; losing the focus (dismissKeyboard, another
// field taking it, dispose) sends "focusOut", then "softKeyboardDeactivate". Each typed character sends
// "keyDown", the edit with "change" (when the text changed), then "keyUp"; Return sends keyDown/keyUp
// with key code 13 and breaks the line only when multiline.
//
// After dispose() every other member raises rt::Error 3694.
class StageText : public ScriptObject, public EventDispatcher {
public:
    static std::shared_ptr<StageText> create(StageTextInitOptions options = {});
    ~StageText() override;
    const ClassInfo& classInfo() const override;

    Rectangle viewPort() const;
    // rt::RangeError for a negative or non-finite rectangle.
    void setViewPort(const Rectangle& r);
    std::string text() const;
    void setText(std::string_view t);
    int maxChars() const;
    void setMaxChars(int n);
    std::optional<std::string> restrict() const;
    void setRestrict(std::optional<std::string> r);
    std::string softKeyboardType() const;
    void setSoftKeyboardType(std::string t);
    std::string returnKeyLabel() const;
    void setReturnKeyLabel(std::string l);
    bool displayAsPassword() const;
    void setDisplayAsPassword(bool v);
    bool editable() const;
    void setEditable(bool v);
    std::string fontFamily() const;
    void setFontFamily(std::string f);
    int fontSize() const;
    void setFontSize(int s);
    std::string fontWeight() const;
    void setFontWeight(std::string w);
    std::uint32_t color() const;
    void setColor(std::uint32_t c);
    std::string textAlign() const;
    void setTextAlign(std::string a);
    std::string autoCapitalize() const;
    void setAutoCapitalize(std::string a);
    bool autoCorrect() const;
    void setAutoCorrect(bool v);
    std::string locale() const;
    void setLocale(std::string l);
    bool multiline() const;
    bool visible() const;
    void setVisible(bool v);
    std::shared_ptr<Stage> stage() const;
    void setStage(const std::shared_ptr<Stage>& s);
    int selectionAnchorIndex() const;
    int selectionActiveIndex() const;
    void selectRange(int anchorIndex, int activeIndex);

    void assignFocus();
    bool hasFocus() const { return _focused; }
    void dispose();
    bool disposed() const { return _disposed; }
    // The box drawn into a bitmap of the viewport's size (rt::ArgumentError for another size).
    void drawViewPortToBitmapData(const std::shared_ptr<BitmapData>& bitmap);

    // --- the scripted soft keyboard ---
    void typeKeys(std::string_view text);
    // Return (key code 13) and the Next key (NEXT_KEY_CODE): key down, then key up; both cancelable.
    // True when a listener prevented the key up's default action.
    static constexpr std::uint32_t NEXT_KEY_CODE = 16777230;
    bool pressReturn();
    bool pressNext();
    void pressBackspace();
    void dismissKeyboard();

    // Draws the box for drawViewPortToBitmapData; without one the bitmap is filled white.
    using DrawHandler = std::function<void(const StageText&, BitmapData&)>;
    static void setDrawHandler(DrawHandler handler);

private:
    StageText() = default;
    void check() const;
    void blur();
    bool admits(char16_t unit) const;
    void insert(std::u16string_view units);

    StageTextInitOptions _options;
    Rectangle _viewPort;
    std::u16string _text;
    int _maxChars {0};
    std::optional<std::string> _restrict;
    std::string _softKeyboardType {"default"};
    std::string _returnKeyLabel {"default"};
    bool _displayAsPassword {false};
    bool _editable {true};
    std::string _fontFamily;
    int _fontSize {12};
    std::string _fontWeight {"normal"};
    std::uint32_t _color {0};
    std::string _textAlign {"start"};
    std::string _autoCapitalize {"none"};
    bool _autoCorrect {false};
    std::string _locale {"en"};
    bool _visible {true};
    std::weak_ptr<Stage> _stage;
    int _anchor {0};
    int _active {0};
    bool _focused {false};
    bool _disposed {false};
    std::weak_ptr<StageText> _self;
};

} // namespace rt
