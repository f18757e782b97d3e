/*
 * Turns a server-defined data object into a carousel banner and carries out its tap action.
 * setup() reads the data from scratch each time it runs: it raises a loading overlay, asks for the
 * background picture, fills the title and description through setupTextField(), and stores the
 * kind and target of the tap for onTap() to use later. The helpers at the top check the values
 * that came from the server, and a part of the wrong shape is passed over while the rest still
 * shows. A picture may arrive after a newer set-up, so _setupCount ties an answer to the set-up
 * that asked for it.
 */
#include "ui/screens/home/GenericCarouselView.h"

#include "art/SymbolLibrary.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/translations/TranslationManager.h"
#include "logic/controller/DeepLinkingController.h"
#include "logic/vo/CarouselViewInfo.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/TextField.h"
#include "runtime/values/Number.h"
#include "ui/PictureManager.h"
#include "ui/UIUtils.h"

#include <array>
#include <cctype>
#include <cmath>
#include <optional>

namespace brimble {

namespace {

constexpr std::string_view Name = "GenericCarouselView";

void warn(const std::string& what)
{
    Logger::warn(Name, what);
}

// Takes a number or a text that converts to one, so 12 and "12" give the same result. Other kinds
// become NAN, and the one finiteness test then turns them away together with infinities and texts
// that are not numbers.
std::optional<double> numberOf(const rt::Value& value)
{
    double n = value.isString() ? rt::stringToNumber(value.toString()) : value.isNumber() ? value.toNumber() : NAN;
    return std::isfinite(n) ? std::optional<double>(n) : std::nullopt;
}

// Texts count only when they are exactly "true" or "false"; "TRUE" or "1" as text gives nothing.
// The empty result means "refused", which the caller must keep apart from a valid false.
std::optional<bool> flagOf(const rt::Value& value)
{
    if (value.isBoolean())
        return value.toBoolean();
    if (value.isString() && (value.toString() == "true" || value.toString() == "false"))
        return value.toString() == "true";
    if (value.isNumber())
        return value.toBoolean();
    return std::nullopt;
}

// One member of a server "font" onto the format; false when the name or its value is refused.
// Only what changes the look of the text is taken: a link or its target from outside would make
// the banner's text open addresses the game never checked.
bool applyFormatMember(rt::TextFormat& format, const std::string& name, const rt::Value& value)
{
    using NumberMember = std::optional<double> rt::TextFormat::*;
    using FlagMember = std::optional<bool> rt::TextFormat::*;
    // Pointers to members let one loop serve all the names of a kind. A new numeric or flag member
    // needs a table row and the array's size raised, not another branch.
    static const std::array<std::pair<std::string_view, NumberMember>, 7> numbers {{{"size", &rt::TextFormat::size},
        {"leading", &rt::TextFormat::leading}, {"letterSpacing", &rt::TextFormat::letterSpacing},
        {"indent", &rt::TextFormat::indent}, {"blockIndent", &rt::TextFormat::blockIndent},
        {"leftMargin", &rt::TextFormat::leftMargin}, {"rightMargin", &rt::TextFormat::rightMargin}}};
    static const std::array<std::pair<std::string_view, FlagMember>, 4> flags {
        {{"bold", &rt::TextFormat::bold}, {"italic", &rt::TextFormat::italic},
            {"underline", &rt::TextFormat::underline}, {"kerning", &rt::TextFormat::kerning}}};
    for (const auto& [member, field] : numbers) {
        if (member != name)
            continue;
        // The value is checked before the format is touched, so a refused member leaves the format
        // as it was.
        auto n = numberOf(value);
        if (!n)
            return false;
        format.*field = *n;
        return true;
    }
    for (const auto& [member, field] : flags) {
        if (member != name)
            continue;
        auto b = flagOf(value);
        if (!b)
            return false;
        format.*field = *b;
        return true;
    }
    if (name == "font" || name == "align") {
        if (!value.isString())
            return false;
        (name == "font" ? format.font : format.align) = value.toString();
        return true;
    }
    if (name == "color") {
        auto n = numberOf(value);
        // The range test comes before the cast because converting a negative or too large double
        // to an unsigned integer is undefined. 16777215 (0xFFFFFF) is still taken, 16777216 is
        // refused, and a fraction is cut off: 255.9 becomes 255.
        if (!n || *n < 0 || *n > 0xFFFFFF)
            return false;
        format.color = static_cast<std::uint32_t>(*n);
        return true;
    }
    return false;
}

// Four finite numbers separated by ",": x, y, width and height.
std::optional<std::array<double, 4>> rectOf(const rt::Value& value)
{
    if (!value.isString())
        return std::nullopt;
    std::string text = value.toString();
    std::array<double, 4> numbers {};
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        std::size_t end = text.find(',', start);
        // A comma must follow the first three numbers and must not follow the fourth. "1,2,3"
        // fails at i = 2, where no comma is found, and "1,2,3,4,5" fails at i = 3, where one still
        // is.
        if ((end == std::string::npos) != (i == 3))
            return std::nullopt;
        std::string piece = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        auto n = numberOf(rt::Value(piece));
        // A blank piece is refused by its own test, so "1,,3,4" cannot pass even if blank text
        // converts to a number.
        if (!n || piece.find_first_not_of(" \t") == std::string::npos)
            return std::nullopt;
        numbers[i] = *n;
        // For "10,20,300,40" the start moves 0, 3, 6, 10. After the fourth piece the sum wraps
        // round to 0, which does no harm as the loop ends there.
        start = end + 1;
    }
    return numbers;
}

// Compares the text before the first colon, without regard to case, so "HTTPS:" passes as "https:"
// does. Text without a colon has no scheme and is refused, and so is a leading space, since it
// becomes part of the scheme.
bool isWebAddress(const std::string& address)
{
    std::size_t colon = address.find(':');
    if (colon == std::string::npos)
        return false;
    std::string scheme;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char can hold for non-ASCII bytes.
    for (char c : address.substr(0, colon))
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme == "http" || scheme == "https";
}

} // namespace

std::shared_ptr<GenericCarouselView> GenericCarouselView::create(std::shared_ptr<CarouselViewInfo> info)
{
    // The constructor is protected, so std::make_shared could not reach it. attach() waits until
    // the object is complete and has its shared owner, as setup() takes a weak reference to the
    // view.
    std::shared_ptr<GenericCarouselView> view(new GenericCarouselView(std::move(info)));
    view->attach();
    return view;
}

GenericCarouselView::GenericCarouselView(std::shared_ptr<CarouselViewInfo> info)
    : CarouselSlide(std::move(info), "playlistScreen.GenericCarouselSlot")
{
}

// The translation wins only if it has a non-null entry of its own for the current locale. With
// text "Hi" and a translation of {"de": "Hallo"}, locale "de" gives "Hallo" and "fr" falls back to
// "Hi". With neither part present the result is an empty string.
std::string GenericCarouselView::getTranslation(const rt::Value& data)
{
    const rt::Value text = data.get("text");
    std::string shown = text.isNullish() ? std::string() : text.toString();
    const rt::Value translation = data.get("translation");
    if (translation.isNullish())
        return shown;
    if (!translation.isObject()) {
        warn("a text's \"translation\" is not an object: ignored");
        return shown;
    }
    const std::string locale = TranslationManager::getCurrentLocale();
    if (translation.hasOwn(locale) && !translation.get(locale).isNullish())
        shown = translation.get(locale).toString();
    return shown;
}

void GenericCarouselView::setupTextField(const rt::Value& data, const std::shared_ptr<rt::TextField>& textfield)
{
    if (!textfield)
        return;
    textfield->setText(getTranslation(data));
    const rt::Value rect = data.get("rect");
    if (!rect.isNullish()) {
        // The rectangle is applied whole or not at all: one bad number leaves the field at its
        // present place and size.
        if (auto r = rectOf(rect)) {
            textfield->setX((*r)[0]);
            textfield->setY((*r)[1]);
            textfield->setWidth((*r)[2]);
            textfield->setHeight((*r)[3]);
        } else {
            warn("a text's \"rect\" is not four finite numbers: ignored");
        }
    }
    const rt::Value font = data.get("font");
    if (!font.isNullish()) {
        if (!font.isObject()) {
            warn("a text's \"font\" is not an object: ignored");
        } else {
            // The changes start from the field's present format, so members the server does not
            // name keep their look. A refused member is skipped by itself, and the accepted ones
            // are then set together.
            rt::TextFormat format = textfield->getTextFormat();
            for (const std::string& name : font.asObject()->keys()) {
                if (!applyFormatMember(format, name, font.get(name)))
                    warn("a text's \"font\" member \"" + name + "\" is refused");
            }
            textfield->setTextFormat(format);
        }
    }
    // Comes last so that the adjustment sees the final text, size and format; run earlier, it
    // would work on values that the steps above still replace.
    TranslationManager::adjustLocalizedTextfield(textfield, false);
}

void GenericCarouselView::setup()
{
    // Raised before anything else, so that picture requests of earlier set-ups are already out of
    // date. If the first set-up captured 1 and this one makes it 2, the first answer finds 1 != 2
    // and is dropped.
    ++_setupCount;
    rt::Value data = info() ? info()->data : rt::Value::null();
    if (!data.isNullish() && !data.isObject()) {
        warn("the slide's data is not an object: shown empty");
        data = rt::Value::null();
    }
    // The overlay goes up before the picture is asked for, so that even an answer given at once
    // finds it there to take down.
    showLoading();
    const rt::Value bg = data.get("bg");
    auto bgClip = requirePart(art(), "bg");
    if (!bg.isNullish() && bg.isString()) {
        auto self = weakSelf(this);
        // The clip is measured now and the size is captured by value, so the picture is fitted to
        // the clip as it stood when the request was made.
        const int width = rt::toInt32(bgClip->width());
        const int height = rt::toInt32(bgClip->height());
        const int setupCount = _setupCount;
        PictureManager::loadImage(bg.toString(),
            PictureManager::Callback(
                [this, self, width, height, setupCount](const std::shared_ptr<rt::BitmapData>& bitmap,
                    const std::shared_ptr<rt::DisplayObject>& container) {
                    // The weak reference is tested first: reading _setupCount goes through `this`,
                    // which may be gone by the time the picture arrives. A dropped answer also
                    // leaves the overlay alone, since that now belongs to the newer set-up.
                    if (self.expired() || setupCount != _setupCount)
                        return;
                    removeLoading();
                    UIUtils::loadRectangularPicture(width, height)(bitmap, container);
                }),
            bgClip, false, true);
    } else {
        if (!bg.isNullish())
            warn("the slide's \"bg\" is not a text: ignored");
        removeLoading();
    }
    // Each pair holds the name in the server data and the name of the field in the art; they
    // differ for the description, which the server sends as "desc".
    for (const auto& [member, field] : {std::pair {"title", "title"}, std::pair {"desc", "description"}}) {
        const rt::Value text = data.get(member);
        auto textfield = requirePart<rt::TextField>(art(), field);
        if (!text.isNullish() && text.isObject()) {
            setupTextField(text, textfield);
        } else {
            if (!text.isNullish())
                warn(std::string("the slide's \"") + member + "\" is not an object: ignored");
            textfield->setText("");
        }
    }
    // Both are cleared before the new data is read, so a banner without a usable "click" does not
    // keep the action of the one shown before.
    _action = Action::None;
    _clickString.clear();
    const rt::Value click = data.get("click");
    if (!click.isNullish()) {
        if (!click.isObject()) {
            warn("the slide's \"click\" is not an object: ignored");
        } else {
            const rt::Value value = click.get("value");
            _clickString = value.isNullish() ? std::string() : value.toString();
            const rt::Value type = click.get("type");
            // Any other type leaves the action at None, and a tap then does nothing although
            // _clickString is filled.
            if (type.isString() && type.toString() == "url")
                _action = Action::Url;
            else if (type.isString() && type.toString() == "deeplink")
                _action = Action::DeepLink;
        }
    }
}

void GenericCarouselView::onTap(rt::Event&)
{
    if (_action == Action::Url)
        onClickURL();
    else if (_action == Action::DeepLink)
        onClickDeepLink();
}

void GenericCarouselView::showLoading()
{
    // A second set-up may come while the first picture is still loading; the flag keeps it from
    // stacking another overlay on the first.
    if (_loading)
        return;
    _loading = true;
    // Measured before the overlay's parts are added, so they have no say in their own size. For a
    // 300 by 100 slide the panel is 294 by 94, inset by 3 on each side, and the wheel is placed at
    // 150, 50.
    const double w = width();
    const double h = height();
    _loadingBG = rt::Shape::create();
    _loadingBG->graphics().beginFill(0x777777, 0.5);
    _loadingBG->graphics().drawRoundRect(3, 3, w - 6, h - 6, 35, 35);
    _loadingBG->graphics().endFill();
    addChild(_loadingBG);
    _loadingWheel = SymbolLibrary::instance().create("RotatingLoadingWheelCentered");
    _loadingWheel->setWidth(40);
    _loadingWheel->setHeight(40);
    _loadingWheel->setX(w * 0.5);
    _loadingWheel->setY(h * 0.5);
    addChild(_loadingWheel);
}

// May be called when no overlay is up. The parent tests keep removeChild() from being handed an
// object that is no longer a child of this view, and clearing the flag lets the next showLoading()
// build new parts.
void GenericCarouselView::removeLoading()
{
    if (_loadingWheel && _loadingWheel->parent().get() == this)
        removeChild(_loadingWheel);
    if (_loadingBG && _loadingBG->parent().get() == this)
        removeChild(_loadingBG);
    _loading = false;
}

void GenericCarouselView::onClickURL()
{
    playClickSound();
    // Only a web address reaches the browser: a server banner must not open other schemes
    // (scripts, local files, other apps) on the player's device.
    if (isWebAddress(_clickString))
        IGame::openUrl(_clickString);
    else
        Logger::warn(Name, "not a web address, not opened: " + _clickString);
    // The tap is logged whether or not the address was opened.
    track();
}

void GenericCarouselView::onClickDeepLink()
{
    playClickSound();
    if (IGame* game = IGame::instance(); game && game->deepLinkingController())
        game->deepLinkingController()->setPath(_clickString);
    track();
}

void GenericCarouselView::track()
{
    // A banner without a "ref" is logged under an empty name, so the event always carries the
    // "name" member.
    const rt::Value ref = dataMember("ref");
    if (IGame* game = IGame::instance())
        game->logEvent("Carousel generic banner click",
            rt::Value::object({{"name", ref.isNullish() ? std::string() : ref.toString()}}));
}

} // namespace brimble
