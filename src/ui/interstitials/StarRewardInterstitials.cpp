/*
 * Runs the reward screens for four and five stars, which share a base class and differ in their
 * Details and a few overrides. On reaching the stage the base fetches the playlist, builds the art
 * and listens for the events with which the art's timeline announces its parts. Each handler then
 * fills the parts that have just appeared, so none of them may be looked up earlier. Redeeming
 * updates the one-time offer and then calls a hook for the subclass, while leaving the stage
 * stores the star count in either case.
 */
#include "ui/interstitials/StarRewardInterstitials.h"

#include "core/seams/IGame.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/controller/InterstitialController.h"
#include "logic/controller/ShopController.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "ui/PictureManager.h"
#include "ui/SoundBundler.h"
#include "ui/SoundManager.h"
#include "ui/UIUtils.h"
#include "ui/interstitials/PlaylistOfferInterstitial.h"
#include "ui/popups/FeaturePopUp.h"

#include <algorithm>

namespace brimble {

namespace {

// The length in bytes of the white-space character (as a regular expression's \s knows it: the
// ASCII blanks, the no-break space and the other Unicode spaces and line separators) that starts
// at `at`; 0 when none does.
std::size_t whiteSpaceAt(const std::string& text, std::size_t at)
{
    // The cast matters where char is signed: a byte such as 0xC2 would be negative and match none
    // of the constants below. The index is not checked here, so each use has to follow a test of
    // `left`.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
    // `at` may equal the text's size, which gives 0, but must not exceed it, or the unsigned
    // subtraction would wrap around.
    const std::size_t left = text.size() - at;
    if (left == 0)
        return 0;
    const unsigned char c = byte(0);
    if (c == ' ' || (c >= '\t' && c <= '\r'))
        return 1;
    if (c == 0xC2 && left >= 2 && byte(1) == 0xA0)
        return 2; // U+00A0
    if (left < 3)
        return 0;
    // Joins the payload bits of a three-byte UTF-8 sequence: E2 80 AF gives 0x2000 | 0 | 0x2F =
    // U+202F. The value means something only if the next test finds a three-byte lead and two
    // continuation bytes.
    const char32_t cp = (char32_t(c & 0x0F) << 12) | (char32_t(byte(1) & 0x3F) << 6) | char32_t(byte(2) & 0x3F);
    if ((c & 0xF0) != 0xE0 || (byte(1) & 0xC0) != 0x80 || (byte(2) & 0xC0) != 0x80)
        return 0;
    const bool space = cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F
        || cp == 0x205F || cp == 0x3000 || cp == 0xFEFF;
    return space ? 3 : 0;
}

} // namespace

// Details holds bare pointers to its texts, so these must outlive the screen; the subclasses pass
// string literals.
StarRewardInterstitial::StarRewardInterstitial(std::shared_ptr<Interstitial> interstitial, Details details)
    : InterstitialScreen(std::move(interstitial))
    , _details(details)
{
}

// Only the first matching run goes, wherever it stands: "VIP 7 days" becomes "VIP days". In "24h 7
// days" the 24 is followed by a letter and stays, so the result is "24h days". A text without a
// match is returned unchanged.
std::string StarRewardInterstitial::withoutLeadingCount(const std::string& text)
{
    // The first run of digits followed by one white-space character goes.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            continue;
        std::size_t end = i;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9')
            ++end;
        if (const std::size_t space = whiteSpaceAt(text, end))
            return text.substr(0, i) + text.substr(end + space);
        // Continues behind the run, so that its later digits are not tried as runs of their own.
        // The loop's increment also skips the character at `end`, which is known not to be a
        // digit.
        i = end;
    }
    return text;
}

void StarRewardInterstitial::onAddedToStage()
{
    InterstitialScreen::onAddedToStage();
    // The playlist is fetched first because the picture below and the subtitle later read it.
    // Without a controller it stays null, which both of them handle.
    if (InterstitialController* controller = InterstitialController::instance())
        _playlist = controller->getPlaylistInfo();
    _content = FeaturePopUp::createSymbol(_details.symbol);
    _background = FeaturePopUp::createSymbol("BackgroundInterstitialReward");
    // The larger of the two ratios makes the background fill the stage in both directions: with 2
    // for the width and 1.5 for the height it is scaled by 2 and runs over the height. The content
    // uses the common scale ratio instead.
    const double cover
        = std::max(UIUtils::stageWidth / UIUtils::DEFAULT_WIDTH, UIUtils::stageHeight / UIUtils::DEFAULT_HEIGHT);
    _background->setX(UIUtils::stageWidth * 0.5);
    _background->setY(UIUtils::stageHeight * 0.5);
    _background->setScaleX(cover);
    _background->setScaleY(cover);
    _content->setX(UIUtils::stageWidth * 0.5);
    _content->setY(UIUtils::stageHeight * 0.5);
    _content->setScaleX(UIUtils::scaleRatio);
    _content->setScaleY(UIUtils::scaleRatio);
    showPlaylistImage();
    // The listeners are in place before the content joins the stage, so an event sent while it is
    // being added finds its handler.
    _content->addEventListener("titleCreated", this, &StarRewardInterstitial::onTitleCreated);
    _content->addEventListener("buttonCreated", this, &StarRewardInterstitial::onButtonCreated);
    _content->addEventListener("secondButtonCreated", this, &StarRewardInterstitial::onSecondButtonCreated);
    _content->addEventListener("profilePictureCreated", this, &StarRewardInterstitial::onProfilePictureCreated);
    // The background is added first so that it lies behind the content.
    addChild(_background);
    addChild(_content);
}

std::string StarRewardInterstitial::playlistImageAddress(const std::string& picUrl)
{
    // The quiz gives its playlist's picture as a whole address: put below the covers' folder it
    // would name no picture, and the reward would show an empty frame.
    if (picUrl.find("://") != std::string::npos)
        return picUrl;
    return PlaylistOfferInterstitial::coverArtRoot() + "/images/facebook/" + picUrl;
}

void StarRewardInterstitial::showPlaylistImage()
{
    // A missing playlist, or a picture that is no text or is empty, loads nothing.
    const rt::Value pic = _playlist.isObject() ? _playlist.get("picUrl") : rt::Value();
    if (!pic.isString() || pic.asString().empty())
        return;
    PictureManager::loadImage(
        playlistImageAddress(pic.asString()), pictureAt(120, 120, 10, 10), requirePart(_content, "playlistImage"));
}

// Each part below is looked up when the frame that makes it announces it.
void StarRewardInterstitial::onTitleCreated()
{
    FeaturePopUp::setText(requirePart<rt::TextField>(_content, "titleBox.title"), _details.titleKey);
    std::string subtitle = TranslationManager::getText("STAR_OFFER_DESCRIPTION");
    // The number goes in before the name, so a playlist name that happened to contain "{nb}" would
    // be left as it is. Without a playlist the name is empty.
    subtitle = FeaturePopUp::replaceFirst(subtitle, "{nb}", std::to_string(_details.stars));
    subtitle = FeaturePopUp::replaceFirst(
        subtitle, "{playlist}", _playlist.isObject() ? _playlist.get("name").toString() : std::string());
    auto subtitleField = requirePart<rt::TextField>(_content, "titleBox.subtitle");
    FontManager::setFormatedText(subtitleField, subtitle);
    UIUtils::autosize(subtitleField);
    UIUtils::verticalCenterTextfield(subtitleField);
}

void StarRewardInterstitial::onButtonCreated()
{
    // The two labels sit inside a clip whose name depends on the screen, giving paths such as
    // "vip3DaysFree.vip"; the box and the button have the same names on both.
    const std::string clip = _details.vipClip;
    FontManager::setFormatedText(requirePart<rt::TextField>(_content, clip + ".vip"), vipText());
    FeaturePopUp::setText(requirePart<rt::TextField>(_content, clip + ".free"), "FOUR_STAR_REWARD_VIP_FREE");
    FeaturePopUp::setText(requirePart<rt::TextField>(_content, "bigBox.oneTimeReward"), "FOUR_STAR_REWARD_ONE_TIME");
    FeaturePopUp::setText(requirePart<rt::TextField>(_content, "bigButton.text"), "FOUR_STAR_REWARD_VIP_REDEEM");
    onClick(requirePart(_content, "bigButton"), [this] { onRedeem(); });
}

// Must run only once the timeline has made the close button. The two screens reach that point at
// different events, so each subclass decides when to call this.
void StarRewardInterstitial::armCloseButton()
{
    onClick(requirePart(_content, "closeButton"), [this] { onClose(); });
}

void StarRewardInterstitial::onProfilePictureCreated()
{
    IGame* game = IGame::instance();
    auto id = game ? game->getUserFacebookId() : std::nullopt;
    // Without a game or an id no picture is loaded.
    if (!id)
        return;
    PictureManager::loadOtherUserPicture(*id, {}, pictureAt(70, 70), requirePart(_content, "profilePicture"), false);
}

void StarRewardInterstitial::onRedeem()
{
    if (SoundManager* sounds = SoundManager::instance())
        sounds->play(SoundBundler::SoundCoinDrop);
    if (InterstitialController* controller = InterstitialController::instance())
        controller->updateOneTimeOffer(_details.offerType);
    // Nothing in this method closes the screen: it only moves the art on to its "buttonClicked"
    // frames.
    _content->gotoAndPlay("buttonClicked");
    onRedeemed();
}

// Seen is seen: the reward is offered once, redeemed or not.
void StarRewardInterstitial::removedFromStage()
{
    if (InterstitialController* controller = InterstitialController::instance())
        controller->storeStarInterstitialInfo(_details.stars);
}

const rt::ClassInfo& FourStarRewardInterstitial::classRecord()
{
    static const rt::ClassInfo& info = declareScreen("FourStarRewardInterstitial",
        [](const std::shared_ptr<Interstitial>& entry) { return make<FourStarRewardInterstitial>(entry); });
    return info;
}
const rt::ClassInfo& FourStarRewardInterstitial::classInfo() const
{
    return classRecord();
}

// The braces fill Details by position: stars, symbol, title key, VIP clip, offer type. The last
// four share one type, so swapped values would still compile.
FourStarRewardInterstitial::FourStarRewardInterstitial(std::shared_ptr<Interstitial> interstitial)
    : StarRewardInterstitial(
        std::move(interstitial), {4, "InterstitialFourStarReward", "BONUS_POPUP_BUTTON", "vip3DaysFree", "4stars"})
{
}

std::string FourStarRewardInterstitial::vipText() const
{
    return FeaturePopUp::replaceFirst(
        TranslationManager::getText("FOUR_STAR_REWARD_VIP_THREE_DAYS"), "{newline}", "\n");
}

void FourStarRewardInterstitial::onSecondButtonCreated()
{
    // On this screen the close button is armed with this event, not with one of its own.
    armCloseButton();
    auto days = requirePart<rt::TextField>(content(), "calendar.days");
    TranslationManager::setText(days, "DAYS_LABEL");
    UIUtils::reduceFontSizeIfWidthTooBig(days, 3);
}

const rt::ClassInfo& FiveStarRewardInterstitial::classRecord()
{
    static const rt::ClassInfo& info = declareScreen("FiveStarRewardInterstitial",
        [](const std::shared_ptr<Interstitial>& entry) { return make<FiveStarRewardInterstitial>(entry); });
    return info;
}
const rt::ClassInfo& FiveStarRewardInterstitial::classInfo() const
{
    return classRecord();
}

FiveStarRewardInterstitial::FiveStarRewardInterstitial(std::shared_ptr<Interstitial> interstitial)
    : StarRewardInterstitial(
        std::move(interstitial), {5, "InterstitialFiveStarReward", "FIVE_STAR_REWARD_AMAZING", "vipWeekFree", "5stars"})
{
}

void FiveStarRewardInterstitial::onAddedToStage()
{
    // The base call has to come first, because it creates the content that the next line listens
    // to.
    StarRewardInterstitial::onAddedToStage();
    content()->addEventListener("closeButtonCreated", this, &FiveStarRewardInterstitial::armCloseButton);
}

std::string FiveStarRewardInterstitial::vipText() const
{
    // In Russian the two parts stay on one line with a space between them; elsewhere the second
    // part starts a new line.
    const char* gap = TranslationManager::getCurrentLocale() == "ru" ? " " : "\n";
    return TranslationManager::getText("THREE_STAR_OFFER_VIP") + gap
        + TranslationManager::getText("THREE_STAR_OFFER_ONE_WEEK") + "!";
}

void FiveStarRewardInterstitial::onSecondButtonCreated()
{
    FeaturePopUp::setText(requirePart<rt::TextField>(content(), "secondButton.text"), "FIVE_STAR_REWARD_GO_TO_SHOP");
    TranslationManager::setText(requirePart<rt::TextField>(content(), "bubble.text"), "FIVE_STAR_REWARD_CONGRATS",
        rt::Value::object({{"newline", "\n"}}), true, false);
    onClick(requirePart(content(), "secondButton"), [this] { onSecondButtonClick(); });
    auto week = requirePart<rt::TextField>(content(), "calendar.week");
    // The calendar shows the duration's word without its number, shrunk if it is too wide.
    FontManager::setFormatedText(week, withoutLeadingCount(TranslationManager::getText("VIP_DURATION_ONE_WEEK")));
    UIUtils::reduceFontSizeIfWidthTooBig(week, 3);
}

void FiveStarRewardInterstitial::onSecondButtonClick()
{
    playClick();
    // The screen closes before the shop opens. Without a shop controller the tap still closes it
    // and is tracked.
    closeInterstitial(true);
    if (ShopController* shop = ShopController::instance())
        shop->openPlaylistShop("fiveStarRewardInterstitial", true);
    trackAction();
}

} // namespace brimble
