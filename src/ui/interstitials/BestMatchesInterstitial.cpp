/*
 * Shows the player's best-matched opponents as a row of panels swiped page by page, with a
 * navigation dot for each. Arriving on the stage fetches the matches and rebuilds the strip, the
 * dots and the scroll area from scratch. Panels, dots and the stored details share one index,
 * which paging and challenges rely on. Tapping a panel's button leaves the interstitial flow,
 * shows the main screen and starts a game against that opponent.
 */
#include "ui/interstitials/BestMatchesInterstitial.h"

#include "art/widgets/MasteryMeter.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/controller/PvPController.h"
#include "logic/controller/QuizController.h"
#include "logic/quiz/MasteryItem.h"
#include "logic/quiz/MasteryManager.h"
#include "logic/vo/Genre.h"
#include "logic/vo/OpponentDetails.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/geom/Rectangle.h"
#include "ui/PictureManager.h"
#include "ui/UIUtils.h"
#include "ui/popups/FeaturePopUp.h"
#include "ui/scroll/ScrollController.h"

#include <cmath>
#include <string>
#include <vector>

namespace brimble {

const rt::ClassInfo& BestMatchesInterstitial::classRecord()
{
    // The static local makes the declaration run once, at the first call; later calls return the
    // same record.
    static const rt::ClassInfo& info = declareScreen("BestMatchesInterstitial",
        [](const std::shared_ptr<Interstitial>& entry) { return make<BestMatchesInterstitial>(entry); });
    return info;
}
const rt::ClassInfo& BestMatchesInterstitial::classInfo() const
{
    return classRecord();
}

BestMatchesInterstitial::BestMatchesInterstitial(std::shared_ptr<Interstitial> interstitial)
    : InterstitialScreen(std::move(interstitial))
{
}

void BestMatchesInterstitial::onAddedToStage()
{
    InterstitialScreen::onAddedToStage();
    PvPController* pvp = PvPController::instance();
    // Without a controller the list is empty, and the update still runs, leaving a strip with no
    // panels and no dots.
    updateBestMatchesList(pvp ? pvp->getAvailableBestMatches() : DetailsList());
}

void BestMatchesInterstitial::updateBestMatchesList(const DetailsList& given)
{
    DetailsList list;
    for (const auto& details : given) {
        // Every entry kept has a non-empty id. The loop below and clickChallenge dereference the
        // id unchecked, so this filter must stay ahead of them.
        if (details && details->getOpponentId() && !details->getOpponentId()->empty())
            list.push_back(details);
        else
            Logger::warn("BestMatchesInterstitial", "a best match without an id is left out");
    }
    _availableBestMatchesDetails = list;
    // A rebuild starts clean: the old panels go with their strip, but the dots are children of the
    // screen and have to be removed one by one.
    for (const auto& dot : _dots)
        UIUtils::removeFromParent(dot);
    _dots.clear();
    _panels.clear();
    UIUtils::removeFromParent(_strip);

    const double scale = UIUtils::scaleRatio;
    // A page is one stage width in the strip's own units, because the strip is scaled. With a
    // stage 640 wide and a scale of 2, a page is 320: panels sit at x 160 and 480, which the stage
    // shows at 320 and 960.
    const double page = UIUtils::stageWidth / scale;
    _strip = rt::Sprite::create();
    _strip->setY(70 * scale);
    _strip->setScaleX(scale);
    _strip->setScaleY(scale);
    addChild(_strip);
    IGame* game = IGame::instance();
    const bool vip = game && game->isCurrentUserVip();
    const std::size_t n = list.size();
    for (std::size_t k = 0; k < n; ++k) {
        const auto& od = list[k];
        auto panel = FeaturePopUp::createSymbol("BestMatchPanelInterstitial");
        panel->setY(panel->height() * 0.5);
        panel->setX(static_cast<double>(k) * page + page * 0.5);
        _strip->addChild(panel);
        _panels.push_back(panel);
        const std::string oppId = *od->getOpponentId();
        panel->setMember("oppId", rt::Value(oppId));
        const std::string name = od->getName().value_or("");
        auto oppPic = requirePart<rt::MovieClip>(panel, "oppPic");
        // This tests whether the viewer is a VIP, unlike the icon further down, which depends on
        // the opponent. Other viewers keep the picture clip as the art has it.
        if (vip && oppPic) {
            if (!od->getFacebookId() || od->getFacebookId()->empty())
                oppPic->addChild(FeaturePopUp::createSymbol("DefaultProfilePhotoBestMatch"));
            else
                PictureManager::loadOtherUserPicture(*od->getFacebookId(), {}, pictureAt(70, 70), oppPic, false);
        }
        const auto& playlists = od->getBestPlaylists();
        const bool hasPlaylists = !playlists.empty();
        const std::string city = od->getCity().value_or("");
        // The text depends on two facts: whether the opponent has playlists and whether the city
        // is known. An opponent with playlists and no city gets
        // INTERSTITIAL_BEST_MATCH_DESCRIPTION_NO_CITY, and the {city} replacement is then skipped.
        const char* key = hasPlaylists
            ? (city.empty() ? "INTERSTITIAL_BEST_MATCH_DESCRIPTION_NO_CITY" : "INTERSTITIAL_BEST_MATCH_DESCRIPTION")
            : (city.empty() ? "INTERSTITIAL_BEST_MATCH_NEW_PLAYER_NO_CITY" : "INTERSTITIAL_BEST_MATCH_NEW_PLAYER");
        std::string description = FeaturePopUp::replaceFirst(TranslationManager::getText(key), "{username}", name);
        if (!city.empty())
            description = FeaturePopUp::replaceFirst(description, "{city}", city);
        if (!od->getIsVip())
            requirePart(panel, "vipIcon")->setVisible(false);
        auto oppName = requirePart<rt::TextField>(panel, "oppName");
        FontManager::setFormatedText(oppName, name);
        UIUtils::autosize(oppName);
        UIUtils::verticalCenterTextfield(oppName);
        auto oppLocation = requirePart<rt::TextField>(panel, "oppLocation");
        od->registerLocationTextField(oppLocation);
        UIUtils::autosize(oppLocation);
        UIUtils::verticalCenterTextfield(oppLocation);
        if (auto field = requirePart<rt::TextField>(panel, "description")) {
            FontManager::setFormatedText(field, description);
            UIUtils::autosize(field);
        }
        FeaturePopUp::setText(requirePart<rt::TextField>(panel, "mostMasteredPlaylists"), "MOST_MASTERED_PLAYLISTS");
        FeaturePopUp::setText(requirePart<rt::TextField>(panel, "button.text"), "CHALLENGE_BTN");
        // Counts the rows filled. It stays 0 for a new player, so the hiding loop below then
        // clears all the rows.
        std::size_t rows = 0;
        if (!hasPlaylists) {
            for (const char* path : {"mostMasteredPlaylists", "separators"})
                requirePart(panel, path)->setVisible(false);
            FeaturePopUp::setText(requirePart<rt::TextField>(panel, "newPlayer"), "NEW_BRIMBLE_PLAYER");
        } else {
            requirePart(panel, "newPlayer")->setVisible(false);
            // A panel has four rows: later playlists have nowhere to go.
            rows = std::min(playlists.size(), PLAYLIST_ROWS);
            if (playlists.size() > PLAYLIST_ROWS)
                Logger::warn("BestMatchesInterstitial", "more best playlists than rows; the first four are shown");
            for (std::size_t i = 0; i < rows; ++i) {
                const auto& genre = playlists[i];
                const std::string index = std::to_string(i);
                // A null genre still takes up its row, with an empty name and the mastery of 0 XP,
                // so the rows stay in step with the list.
                FontManager::setFormatedText(requirePart<rt::TextField>(panel, "playlistName" + index),
                    genre ? genre->getName().value_or("") : std::string());
                const MasteryItem mastery = MasteryManager::getMasteryFromXp(genre ? genre->getXp() : 0);
                requirePart<MasteryMeter>(panel, "stars" + index)
                    ->setLevelAndCompletion(mastery.getLevel(), mastery.getCompletion());
            }
        }
        // Hides the rows left over: with two playlists, rows 2 and 3 lose both their name and
        // their stars.
        for (std::size_t i = rows; i < PLAYLIST_ROWS; ++i)
            for (const std::string& path : {"playlistName" + std::to_string(i), "stars" + std::to_string(i)})
                requirePart(panel, path)->setVisible(false);
        // The id is captured by value because the local string ends with this pass of the loop.
        onClick(requirePart(panel, "button"), [this, oppId] { onChallenge(oppId); });

        auto dot = FeaturePopUp::createSymbol("NavigationDotWhite");
        dot->setScaleX(scale);
        dot->setScaleY(scale);
        dot->setAlpha(0.5);
        // Measured after the panel was added, since an empty strip has no height. The dot goes
        // halfway between the strip's bottom and the stage's: for 700 and 900, at 800.
        const double bottom = _strip->y() + _strip->height();
        dot->setY(bottom + (UIUtils::stageHeight - bottom) * 0.5);
        // Centres the whole row of dots. With a stage 640 wide, three dots and a scaled spacing of
        // 40, the row spans 80 and starts at 280, giving 280, 320 and 360. Inside the loop n is at
        // least 1, so n - 1 cannot wrap round.
        dot->setX((UIUtils::stageWidth - static_cast<double>(n - 1) * DOTS_HORIZONTAL_PADDING * scale) * 0.5
            + static_cast<double>(k) * DOTS_HORIZONTAL_PADDING * scale);
        _dots.push_back(dot);
        addChild(dot);
    }
    if (!_dots.empty())
        _dots.front()->setAlpha(1);
    // The controller is made once and reused, so its page listener is added once. On a rebuild it
    // must let go of the old strip before it takes the new one.
    if (_scrollController) {
        _scrollController->removeScrollControll();
    } else {
        _scrollController = ScrollController::create();
        _scrollController->verticalScrollingEnabled = false;
        _scrollController->displayHorizontalScrollbar = false;
        _scrollController->pagingEnabled = true;
        // The callback holds the screen weakly, so the controller does not keep it alive; the lock
        // keeps it alive while the page change is handled.
        std::weak_ptr<rt::DisplayObject> weak = sharedDisplayObject();
        _scrollController->addEventListener(ScrollController::PAGE_CHANGE, weak, [this, weak] {
            if (auto alive = weak.lock())
                onPageChange();
        });
    }
    rt::Rectangle bounds = _strip->getBounds(_strip.get());
    // Widens the content by the first panel's left margin on both sides, so that it covers whole
    // pages. For two pages of 320 and centred panels 280 wide, x is 20 and the width 600, which
    // becomes 640 from 0.
    bounds.width += 2 * bounds.x;
    bounds.x = 0;
    if (UIUtils::stage)
        _scrollController->addScrollControll(_strip,
            std::static_pointer_cast<rt::DisplayObjectContainer>(UIUtils::stage),
            rt::Rectangle(0, 0, UIUtils::stageWidth, UIUtils::stageHeight), bounds);
}

void BestMatchesInterstitial::onPageChange()
{
    if (!_scrollController)
        return;
    // The page position is a double, so its fraction is cut off before the comparison with the
    // dot's index: 1.9 still lights dot 1.
    const double current = std::trunc(_scrollController->currentPage.x);
    for (std::size_t i = 0; i < _dots.size(); ++i)
        _dots[i]->setAlpha(static_cast<double>(i) == current ? 1 : 0.5);
}

void BestMatchesInterstitial::clickChallenge(std::size_t panel)
{
    // An index past the end does nothing. The id needs no check, as entries without one were
    // filtered out when the list was stored.
    if (panel < _availableBestMatchesDetails.size())
        onChallenge(*_availableBestMatchesDetails[panel]->getOpponentId());
}

void BestMatchesInterstitial::onChallenge(const std::string& oppId)
{
    playClick();
    PvPController* pvp = PvPController::instance();
    // Returning before the flow is left keeps this screen up when no new challenge can be started.
    // Without a controller the check is skipped.
    if (pvp && !pvp->checkCanStartNewChallenge(false))
        return;
    // The home screen and the new game replace this one: the flow after the last game is let go.
    leaveFlow();
    // The main screen is shown before the game is started, so that the game comes after it and is
    // not replaced by it.
    if (IGame* game = IGame::instance())
        game->showMainScreen();
    if (QuizController* quiz = QuizController::instance())
        quiz->playChallengeWithBestMatch(oppId, std::nullopt);
    trackAction();
}

void BestMatchesInterstitial::removedFromStage()
{
    // Detaches the scrolling from the stage, which outlives this screen. The controller itself is
    // kept, ready for the next rebuild.
    if (_scrollController)
        _scrollController->removeScrollControll();
}

} // namespace brimble
