#pragma once

#include "async/Failure.h"
#include "core/seams/ScreenDeclaration.h"
#include "runtime/display/MovieClip.h"
#include "runtime/values/Value.h"
#include "ui/generic/AbstractScreen.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt {
class TextField;
} // namespace rt

namespace brim {
class BrimPotentialAccount;
}

namespace brimble {

class AuthNavigationContainer;
class Button;
class KivTextField;
class MobileAuthController;
class NativeText;

// The common type of the sign-in screens. Each holds its art clip in `_screen` and reaches the
// sign-in controller and the screen stack through the getters here.
class AuthAbstractScreen : public AbstractScreen {
public:
    const rt::ClassInfo& classInfo() const override;

    const std::shared_ptr<rt::MovieClip>& screenClip() const { return _screen; }
    // The clip's part at a dotted path, as T; null when there is none. How tests and journeys
    // reach the art: the screens themselves bind their parts loudly.
    template<typename T = rt::DisplayObject> std::shared_ptr<T> art(std::string_view path) const
    {
        return part<T>(_screen, path, "asked from outside, for a part the screen may not have");
    }
    // The accounts the platform library remembers on this device, the last used first; none
    // while the library is not configured.
    static std::vector<std::shared_ptr<brim::BrimPotentialAccount>> rememberedAccounts();
    // The form's go button, when the clip has one.
    std::shared_ptr<Button> goButton() const;
    // Where rememberedAccounts reads them instead of the platform library, when set (tests).
    static inline std::function<std::vector<std::shared_ptr<brim::BrimPotentialAccount>>()> accountsSource;

protected:
    AuthAbstractScreen() = default;
    // Runs once the screen is held by its shared pointer, which adding children needs.
    virtual void constructed();
    static MobileAuthController* controller();
    static std::shared_ptr<AuthNavigationContainer> container();
    // Sets a translated text on a field the art always has.
    void setText(std::string_view path, std::string_view key, bool resize = true, bool center = true) const;

    // The form screens' input boxes: a box's own text field, put back to its normal look with
    // the remembered text; the native field put in its place (the e-mail preset for an address);
    // its Return action; and the go button, disabled unless every named field holds text.
    std::shared_ptr<KivTextField> inputBox(std::string_view path) const;
    void resetInputBox(std::string_view path, const std::string& text) const;
    std::shared_ptr<NativeText> replaceInputBox(std::string_view path, const std::string& identifier, bool email,
        std::function<void(const std::shared_ptr<NativeText>&)> onFocus, const rt::Value& properties) const;
    void setEnterAction(std::string_view path, std::function<void()> action) const;
    // A field's change callback: its text kept as the controller's remembered input, then draw.
    std::function<void()> rememberOnChange(std::string_view identifier, std::string MobileAuthController::*remembered);
    // The focus on arrival: the first field, or the second when the first already holds text,
    // and then, when asked, the stage's own focus cleared.
    void focusOnArrival(std::string_view first, std::string_view second, bool clearStageFocus) const;
    // Gives the native field the keyboard focus, while it lives.
    static std::function<void()> focusOn(const std::shared_ptr<NativeText>& field);
    // Clears the stage's focus and clicks the go button, as a tap would.
    std::function<void()> clickGoButton() const;
    void updateGoButton(std::initializer_list<std::string_view> fieldIdentifiers) const;
    bool goButtonDisabled() const;
    // The form's result handler: the boxes of the failure's key go wrong, while the screen lives.
    std::function<void(const Failure&)> fieldErrorHandler(
        std::vector<std::pair<std::string_view, std::string_view>> boxByKey) const;
    static std::string nativeText(std::string_view identifier);
    // A failure's error code: a platform error's type, else the value's text.
    static std::string errorCode(const Failure& failure);
    static void disposeNativeText(std::string_view identifier);

    std::shared_ptr<rt::MovieClip> _screen;
    // The art's place and height of each field setText centres, as first seen.
    struct ArtBox {
        std::weak_ptr<rt::TextField> field;
        double y {0};
        double height {0};
    };
    mutable std::vector<ArtBox> _artBoxes;
    // Whether constructed() adds `_screen`: the screens that add their clip as they are built.
    bool _addsClipWhenBuilt {false};
};

} // namespace brimble

// The factory, class record and registration by name of a sign-in screen class, which declares
// QUALIFIED_NAME, create(), registerClass() and classInfo().
#define BRIMBLE_AUTH_SCREEN(Class)                                                                                     \
    std::shared_ptr<Class> Class::create()                                                                             \
    {                                                                                                                  \
        auto screen = made(new Class());                                                                               \
        screen->constructed();                                                                                         \
        return screen;                                                                                                 \
    }                                                                                                                  \
    const rt::ClassInfo& Class::classInfo() const                                                                      \
    {                                                                                                                  \
        static const rt::ClassInfo& info = declareScreenClass(QUALIFIED_NAME, nullptr, [] { return create(); });       \
        return info;                                                                                                   \
    }                                                                                                                  \
    void Class::registerClass()                                                                                        \
    {                                                                                                                  \
        declareScreenClass(QUALIFIED_NAME, nullptr, [] { return create(); });                                          \
    }
