#include "ui/screens/authentication/AuthAbstractScreen.h"

#include "art/widgets/Button.h"
#include "art/widgets/KivTextField.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/server/ServerError.h"
#include "brimsdk/services/LoginService.h"
#include "core/seams/ScreenDeclaration.h"
#include "core/translations/TranslationManager.h"
#include "logic/controller/MobileAuthController.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/reflect/Function.h"
#include "runtime/text/TextFormat.h"
#include "ui/EmailNativeText.h"
#include "ui/NativeText.h"
#include "ui/UIUtils.h"
#include "ui/screens/authentication/AuthNavigationContainer.h"

#include <algorithm>

namespace brimble {

const rt::ClassInfo& AuthAbstractScreen::classInfo() const
{
    static const rt::ClassInfo& info
        = declareScreenClass("ui.screens.signin::AuthAbstractScreen", nullptr, [] { return nullptr; });
    return info;
}

std::vector<std::shared_ptr<brim::BrimPotentialAccount>> AuthAbstractScreen::rememberedAccounts()
{
    if (accountsSource)
        return accountsSource();
    try {
        return brim::Brim::loginService().getCachedPotentialAccounts(true);
    } catch (const std::exception&) {
        return {};
    }
}

void AuthAbstractScreen::constructed()
{
    if (_addsClipWhenBuilt && _screen)
        addChild(_screen);
}

MobileAuthController* AuthAbstractScreen::controller()
{
    return MobileAuthController::instance();
}

std::shared_ptr<AuthNavigationContainer> AuthAbstractScreen::container()
{
    return AuthNavigationContainer::instance();
}

void AuthAbstractScreen::setText(std::string_view path, std::string_view key, bool resize, bool center) const
{
    auto field = requirePart<rt::TextField>(_screen, path);
    if (resize && center) {
        // Centring moves the field within its box and fits the box to the text: each setting
        // starts again from the art's box, or the texts a screen sets on every draw would creep
        // down a little more each time.
        auto known = std::find_if(
            _artBoxes.begin(), _artBoxes.end(), [&](const ArtBox& box) { return box.field.lock() == field; });
        if (known == _artBoxes.end()) {
            _artBoxes.push_back({field, field->y(), field->height()});
        } else {
            field->setY(known->y);
            field->setHeight(known->height);
        }
    }
    TranslationManager::setText(field, key, rt::Value::null(), resize, center);
}

std::shared_ptr<KivTextField> AuthAbstractScreen::inputBox(std::string_view path) const
{
    return requirePart<KivTextField>(_screen, path);
}

void AuthAbstractScreen::resetInputBox(std::string_view path, const std::string& text) const
{
    auto box = inputBox(path);
    box->setNormalState();
    if (box->text) {
        box->text->setText(text);
        box->setNormalTextColor();
    }
}

std::shared_ptr<NativeText> AuthAbstractScreen::replaceInputBox(std::string_view path, const std::string& identifier,
    bool email, std::function<void(const std::shared_ptr<NativeText>&)> onFocus, const rt::Value& properties) const
{
    auto box = inputBox(path);
    if (!box->text)
        return NativeText::getById(identifier);
    if (email)
        return EmailNativeText::replaceInstance(box->text, identifier, std::move(onFocus));
    rt::TextFormat format("Futura", 30, 0x8399A4);
    format.align = "center";
    return NativeText::replaceInstance(box->text, identifier, std::move(onFocus), properties, format, 1);
}

void AuthAbstractScreen::setEnterAction(std::string_view path, std::function<void()> action) const
{
    inputBox(path)->setMember("onEnterPressed", rt::Value(rt::Function::create(std::move(action))));
}

std::function<void()> AuthAbstractScreen::rememberOnChange(
    std::string_view identifier, std::string MobileAuthController::*remembered)
{
    std::weak_ptr<AuthAbstractScreen> weak = weakSelf(this);
    return [weak, identifier, remembered] {
        auto self = weak.lock();
        if (!self)
            return;
        if (MobileAuthController* auth = controller(); auth && remembered)
            auth->*remembered = nativeText(identifier);
        self->draw();
    };
}

void AuthAbstractScreen::focusOnArrival(std::string_view first, std::string_view second, bool clearStageFocus) const
{
    auto field = NativeText::getById(first);
    if (!field)
        return;
    field->assignFocus();
    if (field->text().empty())
        return;
    if (auto next = second.empty() ? nullptr : NativeText::getById(second))
        next->assignFocus();
    if (auto on = stage(); on && clearStageFocus)
        on->setFocus(nullptr);
}

std::function<void()> AuthAbstractScreen::focusOn(const std::shared_ptr<NativeText>& field)
{
    return [weak = std::weak_ptr<NativeText>(field)] {
        if (auto target = weak.lock())
            target->assignFocus();
    };
}

std::function<void()> AuthAbstractScreen::clickGoButton() const
{
    std::weak_ptr<const AuthAbstractScreen> weak
        = std::static_pointer_cast<const AuthAbstractScreen>(sharedDisplayObject());
    return [weak] {
        auto self = weak.lock();
        if (!self)
            return;
        if (auto on = self->stage())
            on->setFocus(nullptr);
        if (auto go = self->goButton())
            UIUtils::triggerClick(go)();
    };
}

std::shared_ptr<Button> AuthAbstractScreen::goButton() const
{
    return part<Button>(_screen, "goButton", "the welcome screens have no form and no go button");
}

void AuthAbstractScreen::updateGoButton(std::initializer_list<std::string_view> fieldIdentifiers) const
{
    auto go = goButton();
    if (!go)
        return;
    bool filled = true;
    for (std::string_view id : fieldIdentifiers) {
        auto field = NativeText::getById(id);
        filled = filled && field && !field->text().empty();
    }
    go->setDisabled(!filled);
}

bool AuthAbstractScreen::goButtonDisabled() const
{
    auto go = goButton();
    return !go || go->disabled();
}

std::function<void(const Failure&)> AuthAbstractScreen::fieldErrorHandler(
    std::vector<std::pair<std::string_view, std::string_view>> boxByKey) const
{
    std::weak_ptr<const AuthAbstractScreen> weak
        = std::static_pointer_cast<const AuthAbstractScreen>(sharedDisplayObject());
    return [weak, boxByKey = std::move(boxByKey)](const Failure& failure) {
        auto self = weak.lock();
        if (!self)
            return;
        std::string code = errorCode(failure);
        for (const auto& [key, path] : boxByKey) {
            if (code != key)
                continue;
            self->inputBox(path)->setWrongState();
        }
    };
}

std::string AuthAbstractScreen::nativeText(std::string_view identifier)
{
    auto field = NativeText::getById(identifier);
    return field ? field->text() : std::string();
}

std::string AuthAbstractScreen::errorCode(const Failure& failure)
{
    if (auto error = brim::ServerError::of(failure))
        return error->type().toString();
    return failure.toString();
}

void AuthAbstractScreen::disposeNativeText(std::string_view identifier)
{
    if (NativeText::getById(identifier))
        NativeText::dispose(identifier);
}

} // namespace brimble
