/*
 * Maps a fixed set of effect names to the names of embedded audio assets, and declares the factory
 * that turns such a name into a playable sound. A caller passes one of the constants to create,
 * while code that wants to walk all the effects reads the table of pairs. Nothing here holds state
 * apart from that table, which is built once and only read afterwards. A new effect needs both a
 * constant and a table row.
 */
#pragma once

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace rt {
class Sound;
}

namespace brimble {

// The sound effects compiled into the game. Each constant names one effect (its class, as the
// callers pass it to SoundManager.play); the table gives its embedded asset. Never instantiated.
class SoundBundler {
public:
    SoundBundler() = delete;

    // The text of each constant is its own identifier, and it is this text, not the asset name,
    // that callers pass and that a logged failure shows. The views point at string literals, so
    // they stay valid for the whole run and can be copied freely.
    static constexpr std::string_view SoundAwesome = "SoundAwesome";
    static constexpr std::string_view SoundBoostUse = "SoundBoostUse";
    static constexpr std::string_view SoundButtonClick = "SoundButtonClick";
    static constexpr std::string_view SoundCoinDrop = "SoundCoinDrop";
    static constexpr std::string_view SoundCountDown = "SoundCountDown";
    static constexpr std::string_view SoundFantastic = "SoundFantastic";
    static constexpr std::string_view SoundGood = "SoundGood";
    static constexpr std::string_view SoundGreat = "SoundGreat";
    static constexpr std::string_view SoundLegendary = "SoundLegendary";
    static constexpr std::string_view SoundNumChange = "SoundNumChange";
    static constexpr std::string_view SoundPop = "SoundPop";
    static constexpr std::string_view SoundPurchase = "SoundPurchase";
    // A different effect from SoundBoostUse: the two names differ only in word order and lead to
    // separate assets, useBoost_mp3 and boostUse_mp3.
    static constexpr std::string_view SoundUseBoost = "SoundUseBoost";
    static constexpr std::string_view SoundWin = "SoundWin";
    static constexpr std::string_view SoundWrongAnswer = "SoundWrongAnswer";
    static constexpr std::string_view SoundStar = "SoundStar";
    static constexpr std::string_view SoundStarLevelUp = "SoundStarLevelUp";
    static constexpr std::string_view SoundHighScore = "SoundHighScore";
    static constexpr std::string_view SoundAchievement = "SoundAchievement";
    static constexpr std::string_view SoundFillDiagram = "SoundFillDiagram";
    static constexpr std::string_view SoundPowerUpsWon = "SoundPowerUpsWon";
    static constexpr std::string_view SoundBonusMultiplier = "SoundBonusMultiplier";
    static constexpr std::string_view SoundCamera = "SoundCamera";
    static constexpr std::string_view CardFlip = "CardFlip";
    static constexpr std::string_view DailySpinTick1 = "DailySpinTick1";
    static constexpr std::string_view DailySpinTick2 = "DailySpinTick2";
    static constexpr std::string_view DailySpinTick3 = "DailySpinTick3";
    static constexpr std::string_view DailySpinWin = "DailySpinWin";
    static constexpr std::string_view DailySpinJackpot = "DailySpinJackpot";

    // The embedded samples: 16-bit signed mono, big-endian, at this rate.
    static constexpr double SAMPLE_RATE = 22050;

    // Constant and embedded asset, in declaration order.
    static const std::vector<std::pair<std::string_view, std::string_view>>& sounds()
    {
        // Built on the first call and shared by later ones; the language makes that build happen
        // once even if threads race for it. Being local to the function, the table is also ready
        // for code that runs during static initialisation. Asset names cannot be derived from the
        // constants: SoundStarLevelUp leads to level_up_final_mp3 and SoundFillDiagram to
        // diagramSound_mp3.
        static const std::vector<std::pair<std::string_view, std::string_view>> table {
            {SoundAwesome, "awesome_mp3"},
            {SoundBoostUse, "boostUse_mp3"},
            {SoundButtonClick, "buttonClick_mp3"},
            {SoundCoinDrop, "coinDrop_mp3"},
            {SoundCountDown, "countDown_mp3"},
            {SoundFantastic, "fantastic_mp3"},
            {SoundGood, "good_mp3"},
            {SoundGreat, "great_mp3"},
            {SoundLegendary, "legendary_mp3"},
            {SoundNumChange, "numChange_mp3"},
            {SoundPop, "pop_mp3"},
            {SoundPurchase, "purchase_mp3"},
            {SoundUseBoost, "useBoost_mp3"},
            {SoundWin, "win_mp3"},
            {SoundWrongAnswer, "wrongAnswer_mp3"},
            {SoundStar, "star_mp3"},
            {SoundStarLevelUp, "level_up_final_mp3"},
            {SoundHighScore, "highScore_mp3"},
            {SoundAchievement, "achievement_mp3"},
            {SoundFillDiagram, "diagramSound_mp3"},
            {SoundPowerUpsWon, "bonusWon_mp3"},
            {SoundBonusMultiplier, "x2Multiplier_mp3"},
            {SoundCamera, "camera_mp3"},
            {CardFlip, "cardFlip_mp3"},
            {DailySpinTick1, "dailySpinTick_1_mp3"},
            {DailySpinTick2, "dailySpinTick_2_mp3"},
            {DailySpinTick3, "dailySpinTick_3_mp3"},
            {DailySpinWin, "dailySpinWin_mp3"},
            {DailySpinJackpot, "dailySpinJackpot_mp3"},
        };
        return table;
    }

    // A new sound of the constant `name`, ready to play. Throws std::invalid_argument for a name
    // that is none of the table's.
    static std::shared_ptr<rt::Sound> create(std::string_view name);
};

} // namespace brimble
