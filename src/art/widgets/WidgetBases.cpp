/*
 * Fills a symbol library with factories and with the rules that a symbol's manifest must meet. A
 * rule set holds labels, child names and, where those do not say enough, a function that reads the
 * manifest and returns its problems as text, with an empty list meaning none. The helpers look up
 * labels, children and stops; some checks are plain functions, while labelWithin and atLeastFrames
 * build one from their arguments. registerAll ties names, factories and rules together, and the
 * rules run later, when a manifest is validated.
 */
#include "WidgetBases.h"

#include "BaseGenreButton.h"
#include "BasePlayMusicButton.h"
#include "Button.h"
#include "FBListItem.h"
#include "KivTextField.h"
#include "KivTextField3.h"
#include "KivTextField4.h"
#include "MasteryMeter.h"
#include "MusicCompatibilityButton.h"
#include "OutroBannerHooks.h"
#include "PlayQuizButton.h"
#include "PowerUpCount.h"
#include "PvpListElement.h"
#include "ReportButton.h"
#include "ScrollingButton.h"
#include "SendButton.h"
#include "ShopTab.h"
#include "SwipeToDeleteAnimation_74.h"
#include "ToggleButton.h"

#include "art/SymbolLibrary.h"
#include "art/SymbolManifest.h"

#include <string>
#include <vector>

namespace brimble {

namespace {

using Requirements = SymbolLibrary::BaseRequirements;
using Problems = std::vector<std::string>;

// Returns 0 for a label that is absent, which works as "no" because frames count from 1. If a
// label occurs twice, the first one counts.
int frameOf(const SymbolManifest& m, const std::string& label)
{
    for (auto& l : m.labels) {
        if (l.name == label)
            return l.frame;
    }
    return 0;
}

// The pointer leads into the manifest's own list, so it holds only as long as that list is left
// alone; null means no such child.
const SymbolManifest::Child* childOf(const SymbolManifest& m, const std::string& name)
{
    for (auto& c : m.children) {
        if (c.name == name)
            return &c;
    }
    return nullptr;
}

// Only a stop without a target of its own counts; a frame with no script, or with other actions
// alone, does not stop.
bool stopsOn(const SymbolManifest& m, int frame)
{
    auto it = m.scripts.find(frame);
    if (it == m.scripts.end())
        return false;
    const auto count = static_cast<std::size_t>(it->second.get("length").toNumber());
    for (std::size_t i = 0; i < count; ++i) {
        const rt::Value action = it->second.at(i);
        if (action.get("op").toString() == "stop" && !action.hasOwn("target"))
            return true;
    }
    return false;
}

// The input boxes attach their listeners to `text` as they are built.
Problems textOnFrameOne(const SymbolManifest& m, const SymbolLibrary&)
{
    // A box whose text spans frames 2 to 3 fails here although the child exists, since its first
    // frame is 2.
    auto* text = childOf(m, "text");
    if (!text || text->kind != "TextField" || text->firstFrame != 1)
        return {"child \"text\" must be a text field on frame 1"};
    return {};
}

// Each star: an empty frame 1, the fill on frames 9 to 127, "Mastered" and "Completed".
Problems masteryStars(const SymbolManifest& m, const SymbolLibrary& library)
{
    Problems out;
    for (int i = 0; i < 5; ++i) {
        const std::string name = "star" + std::to_string(i);
        auto* star = childOf(m, name);
        if (!star)
            continue; // reported as a missing child
        // The star's own manifest is what gets checked, so the library must be able to find the
        // child's class; a child with no class, or an unknown one, is reported and skipped.
        const SymbolManifest* sm = star->className.empty() ? nullptr : library.manifest(star->className);
        if (!sm) {
            out.push_back("child \"" + name + "\" must be a star symbol");
            continue;
        }
        if (sm->totalFrames < 148)
            out.push_back(
                "star " + sm->qualifiedName() + " has " + std::to_string(sm->totalFrames) + " frames, fewer than 148");
        // Both labels are tried even when the star is too short: one of 20 frames with only
        // "Mastered" gives two problems for each child that uses it.
        for (auto* label : {"Mastered", "Completed"}) {
            if (!frameOf(*sm, label))
                out.push_back("star " + sm->qualifiedName() + " lacks the label \"" + label + "\"");
        }
    }
    return out;
}

// Every "...Normal" has its "...Clicked"; every frame lies under a label; the delete animation
// plays through to frame 18.
Problems playQuizButtonLabels(const SymbolManifest& m, const SymbolLibrary&)
{
    Problems out;
    for (auto& l : m.labels) {
        auto at = l.name.find("Normal");
        if (at == std::string::npos)
            continue;
        std::string pressed = l.name;
        // "Normal" is six letters long: "NudgeNormal" has it at 5 and becomes "NudgeClicked".
        // Anything before or after it is kept.
        pressed.replace(at, 6, "Clicked");
        if (!frameOf(m, pressed))
            out.push_back("label \"" + pressed + "\" for \"" + l.name + "\" is missing");
    }
    if (m.labels.empty() || m.labels.front().frame != 1)
        out.push_back("frame 1 lies under no label");
    // Without the label, frameOf gives 0 and the loop is skipped; the required labels report that
    // case.
    if (int from = frameOf(m, "DeletePlay")) {
        // With "DeletePlay" on 13, frames 13 to 17 are checked; 18 itself may stop.
        for (int f = from; f < 18; ++f) {
            if (stopsOn(m, f))
                out.push_back("frame " + std::to_string(f) + " stops inside the delete animation");
        }
    }
    return out;
}

std::function<Problems(const SymbolManifest&, const SymbolLibrary&)> labelWithin(
    const std::string& label, int first, int last)
{
    // The values are copied into the function, as it is called after labelWithin has returned.
    return [label, first, last](const SymbolManifest& m, const SymbolLibrary&) -> Problems {
        // A missing label comes out as 0, below any first frame used here, and so fails the same
        // test as one too late, such as 25 in the range 11 to 20.
        int f = frameOf(m, label);
        if (f < first || f > last)
            return {"label \"" + label + "\" must stand on a frame from " + std::to_string(first) + " to "
                + std::to_string(last)};
        return {};
    };
}

std::function<Problems(const SymbolManifest&, const SymbolLibrary&)> atLeastFrames(int frames)
{
    return [frames](const SymbolManifest& m, const SymbolLibrary&) -> Problems {
        if (m.totalFrames < frames)
            return {"needs at least " + std::to_string(frames) + " frames"};
        return {};
    };
}

template<typename T> SymbolLibrary::Factory factory()
{
    return [] { return T::create(); };
}

} // namespace

void WidgetBases::registerAll(SymbolLibrary& library)
{
    OutroBannerHooks::registerAll(library);
    const Requirements pushButton {{"normal", "clicked"}, {}, {}};
    const Requirements kiv {{"normal", "clicked", "wrong"}, {"text"}, textOnFrameOne};

    library.registerBase("Button", factory<Button>(), pushButton);
    library.registerBase("ToggleButton", factory<ToggleButton>(), {{"normal", "clicked", "selected"}, {}, {}});
    library.registerBase("KivTextField", factory<KivTextField>(), kiv);
    library.registerBase(
        "MasteryMeter", factory<MasteryMeter>(), {{}, {"star0", "star1", "star2", "star3", "star4"}, masteryStars});
    library.registerBase("PowerUpCount", factory<PowerUpCount>(), {{}, {"background", "textfield"}, {}});
    // The tab moves by frame number and not by label, so it needs two frames but no labels.
    library.registerBase("ShopTab", factory<ShopTab>(), {{}, {}, atLeastFrames(2)});
    library.registerBase("SendButton", factory<SendButton>(), {{"normal", "clicked", "disabled"}, {}, {}});
    library.registerBase("ScrollingButton", factory<ScrollingButton>());
    library.registerBase("ReportButton", factory<ReportButton>(), {{"normal", "clicked", "feedback"}, {}, {}});
    library.registerBase("BaseGenreButton", factory<BaseGenreButton>(), pushButton);
    library.registerBase(
        "MusicCompatibilityButton", factory<MusicCompatibilityButton>(), {{"normal", "highRange"}, {}, {}});
    library.registerBase(
        "BasePlayMusicButton", factory<BasePlayMusicButton>(), {{"playButton", "pauseButton"}, {}, {}});

    // Symbols that are classes of their own.
    library.registerClass("PvpListElement", factory<PvpListElement>());
    library.registerRequirements("PvpListElement", {{}, {"action", "bottomBg", "flavorStatus"}, atLeastFrames(4)});
    library.registerClass("PlayQuizButton", factory<PlayQuizButton>());
    library.registerRequirements("PlayQuizButton",
        {{"PlayNormal", "ChallengeNormal", "NudgeNormal", "GameOverNormal", "FBChallengeNormal", "BestNormal",
             "DeletePlay", "DeleteNormal"},
            {}, playQuizButtonLabels});
    library.registerClass("KivTextField3", factory<KivTextField3>());
    library.registerRequirements("KivTextField3", kiv);
    library.registerClass("KivTextField4", factory<KivTextField4>());
    library.registerRequirements("KivTextField4", kiv);
    library.registerClass("FBListItem", factory<FBListItem>());
    library.registerRequirements(
        "FBListItem", {{}, {"friendsName", "friendsPicture", "letter", "text"}, atLeastFrames(4)});
    library.registerClass(SwipeToDeleteAnimation_74::ClassName, factory<SwipeToDeleteAnimation_74>());
    // The last slide script sits on frame 29; a shorter clip would never bring the mask to 440.
    library.registerRequirements(SwipeToDeleteAnimation_74::ClassName,
        {{}, {"deleteButton", "maskDeleteButton", "me", "waiting"}, atLeastFrames(29)});

    // The live round's layout: the round screen looks its rows and buttons up by name.
    library.registerRequirements("assets.live::QuizScreen",
        {{},
            {"_scoreEntry_1", "_scoreEntry_2", "_scoreEntry_3", "_scoreEntry_4", "_scoreEntry_5", "_answerButton_0",
                "_answerButton_1", "_answerButton_2", "_answerButton_3"},
            {}});
    // Rules alone, with no factory: this symbol is checked, but no class is registered for it
    // here.
    library.registerRequirements("assets.live::LiveAnswerButton", {{"opponent", "right", "false"}, {"textfield"}, {}});

    // The popup frames close by playing on from their exit label to the frame that announces it.
    library.registerRequirements("PopUpContainer", {{"exit"}, {"popup"}, labelWithin("exit", 11, 20)});
    // The range starts one frame after the resting frame and ends on the frame that announces the
    // exit: the clip rests on 11 and closes within 12 to 19.
    library.registerRequirements("PopUpAnimation", {{"Exit"}, {"content"}, labelWithin("Exit", 12, 19)});
}

} // namespace brimble
