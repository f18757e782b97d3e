#include "logic/controller/TermsAcceptance.h"

#include "logic/controller/MobileAuthController.h"
#include "logic/controller/SignInSteps.h"

#include "core/log/Logger.h"
#include "core/seams/IScreenManager.h"
#include "logic/controller/IAuthNavigation.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/TextField.h"
#include "runtime/net/URLLoader.h"
#include "runtime/net/URLRequest.h"

#include <algorithm>

namespace brimble {

using namespace auth;

namespace {

// Removes the first occurrence of a marker.
void removeFirst(std::string& text, const std::string& marker)
{
    auto at = text.find(marker);
    if (at != std::string::npos)
        text.erase(at, marker.size());
}

// The words of a link as "^.*OPEN(.+)CLOSE.*$" takes them on the sentence's single line: the last
// opening marker with a word before the last closing marker, up to that closing marker; the whole
// sentence when there is no such pair.
std::string between(const std::string& source, const std::string& open, const std::string& close)
{
    if (source.find('\n') != std::string::npos || source.find('\r') != std::string::npos)
        return source;
    auto end = source.rfind(close);
    if (end == std::string::npos || end < open.size() + 1)
        return source;
    auto start = source.rfind(open, end - open.size() - 1);
    if (start == std::string::npos)
        return source;
    return source.substr(start + open.size(), end - start - open.size());
}

// Text field positions (UTF-16 units) in UTF-8 text before a byte offset.
int charCount(const std::string& text, size_t bytes)
{
    int count = 0;
    for (size_t i = 0; i < bytes && i < text.size(); ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) != 0x80)
            count += byte >= 0xF0 ? 2 : 1;
    }
    return count;
}

} // namespace

TermsAcceptance::TermsAcceptance(MobileAuthController& auth)
    : _auth(auth)
{
}

TermsAcceptance::~TermsAcceptance()
{
    for (const auto& linked : _linkedFields)
        if (auto field = linked->field.lock())
            field->removeEventListener(linked->listener);
}

FuturePtr<rt::Value> TermsAcceptance::acceptViaPopup()
{
    auto future = TriggerFuture<rt::Value>::create();
    IScreenManager* manager = screens();
    if (!manager) {
        future->fail();
        return future;
    }
    manager->showTwoButtonPopup(
        text("TERMS_AND_PRIVACY_POPUP_TITLE"), text("TERMS_AND_PRIVACY_POPUP_BODY"),
        [future] { future->complete(rt::Value::null()); }, [future] { future->fail(); }, text("AGREE"),
        text("CANCEL_BTN"), false, [](const std::shared_ptr<rt::TextField>&) {});
    // The body keeps its markers through the text processor; the links are made on the field
    // once the popup stands, and a link tapped there ends the acceptance as Cancel does.
    if (auto popup = manager->getCurrentPopUp()) {
        std::function<std::shared_ptr<rt::TextField>(const rt::DisplayObjectContainer&)> find;
        find = [&find](const rt::DisplayObjectContainer& parent) -> std::shared_ptr<rt::TextField> {
            for (int i = 0; i < parent.numChildren(); ++i) {
                auto child = parent.getChildAt(i);
                if (auto field = std::dynamic_pointer_cast<rt::TextField>(child); field && field->name() == "text")
                    return field;
                if (auto container = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(child))
                    if (auto found = find(*container))
                        return found;
            }
            return nullptr;
        };
        if (auto body = find(*popup)) {
            _auth.addTermsAndPrivacyLinks(body);
            for (auto& linked : _linkedFields)
                if (linked->field.lock() == body)
                    _pendingAcceptance = {body, future};
        }
    }
    return future;
}

std::pair<std::string, TermsAcceptance::Links> TermsAcceptance::makeLinks(const std::string& source)
{
    std::string shown = source;
    removeFirst(shown, "{termsLink}");
    removeFirst(shown, "{/termsLink}");
    removeFirst(shown, "{privacyLink}");
    removeFirst(shown, "{/privacyLink}");
    Links links;
    links.termsText = between(source, "{termsLink}", "{/termsLink}");
    links.privacyText = between(source, "{privacyLink}", "{/privacyLink}");
    // A link whose words are not in the shown text (markers nested in it) starts before the
    // first character and spans as many characters as its words.
    auto place = [&shown](const std::string& words, int& start, int& end) {
        auto at = shown.find(words);
        start = at == std::string::npos ? -1 : charCount(shown, at);
        end = start + charCount(words, words.size());
    };
    place(links.termsText, links.termsStart, links.termsEnd);
    place(links.privacyText, links.privacyStart, links.privacyEnd);
    return {shown, links};
}

std::string TermsAcceptance::linkAt(const Links& links, int index)
{
    if (index < 0)
        return {};
    if (links.termsStart <= index && index <= links.termsEnd)
        return "terms";
    if (links.privacyStart <= index && index <= links.privacyEnd)
        return "privacy";
    return {};
}

void TermsAcceptance::addLinks(const std::shared_ptr<rt::TextField>& textfield)
{
    if (!textfield)
        return;
    // Forget fields that are gone, and the earlier links of this field.
    std::erase_if(_linkedFields, [&textfield](const std::shared_ptr<LinkedField>& linked) {
        auto field = linked->field.lock();
        if (field && field == textfield)
            field->removeEventListener(linked->listener);
        return !field || field == textfield;
    });
    auto [shown, links] = makeLinks(textfield->text());
    textfield->setText(shown);
    auto linked = std::make_shared<LinkedField>();
    linked->field = textfield;
    linked->links = links;
    std::weak_ptr<LinkedField> weak = linked;
    linked->listener = textfield->addEventListener("click", [this, weak](rt::MouseEvent& event) {
        if (auto l = weak.lock())
            onLinkedFieldClick(l, event);
    });
    _linkedFields.push_back(linked);
    rt::TextFormat format = textfield->defaultTextFormat();
    format.underline = true;
    format.color = LINK_COLOR;
    // Only the part of a range that lies on the text is drawn as a link.
    const int length = textfield->length();
    auto style = [&](int start, int end) {
        start = std::max(start, 0);
        end = std::min(end, length);
        if (end > start)
            textfield->setTextFormat(format, start, end);
    };
    style(links.termsStart, links.termsEnd);
    style(links.privacyStart, links.privacyEnd);
}

void TermsAcceptance::onLinkedFieldClick(const std::shared_ptr<LinkedField>& linked, rt::MouseEvent& event)
{
    auto field = linked->field.lock();
    if (!field)
        return;
    std::string hit = linkAt(linked->links, field->getCharIndexAtPoint(event.localX, event.localY));
    if (hit.empty())
        return;
    field->removeEventListener(linked->listener);
    std::erase(_linkedFields, linked);
    if (IScreenManager* manager = screens())
        manager->removePopup();
    // The acceptance popup closed without an answer: its flow ends as on Cancel.
    if (_pendingAcceptance.field.lock() == field) {
        if (auto pending = _pendingAcceptance.future.lock())
            pending->fail();
    }
    _pendingAcceptance = {};
    if (hit == "terms")
        _auth.loadTermsOfUse();
    else
        _auth.loadPrivacyPolicy();
    if (IAuthNavigation* navigation = IAuthNavigation::instance())
        navigation->showTermsAndPrivacyScreen();
}

FuturePtr<rt::Value> TermsAcceptance::loadPage(const std::string& url)
{
    auto future = TriggerFuture<rt::Value>::create();
    if (url.empty()) {
        future->fail();
        return future;
    }
    auto loader = rt::URLLoader::create();
    _loaders.push_back(loader);
    std::weak_ptr<rt::URLLoader> weak = loader;
    auto finish = [this, weak] {
        if (auto l = weak.lock())
            std::erase(_loaders, l);
    };
    loader->addEventListener("complete", [future, weak, finish] {
        auto l = weak.lock();
        if (l && l->data().isString())
            future->complete(l->data());
        else
            future->fail();
        finish();
    });
    loader->addEventListener("ioError", [future, finish] {
        future->fail();
        finish();
    });
    loader->addEventListener("securityError", [future, finish] {
        future->fail();
        finish();
    });
    try {
        loader->load(rt::URLRequest(url));
    } catch (const std::exception& error) {
        Logger::warn("The terms page cannot be asked for", error.what());
        future->fail();
        finish();
    }
    return future;
}

} // namespace brimble
