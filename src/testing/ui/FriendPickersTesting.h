/*
 * Stands friend pickers up on a manually driven stage, lets a test act on them and reads back what
 * they did. Plain records become the loosely typed values a session holds, and the helpers
 * dispatch events straight at widgets and lists. The effects are then read from the recording
 * screen manager and the null audio sink. Much of the state is static, so the fixture resets it
 * before setting it up, and on the way out drains the loop before resetting it again.
 */
#pragma once

// What the tests of the friend and contact pickers share: a stage of the design size with the
// game's art, a recording screen manager and the click sound counted, friend records, and taps on
// list rows.

#include "art/SymbolLibrary.h"
#include "art/widgets/Button.h"
#include "art/widgets/WidgetBases.h"
#include "core/seams/ScreenRegistry.h"
#include "core/translations/TranslationManager.h"
#include "logic/User.h"
#include "logic/controller/PvPController.h"
#include "logic/controller/QuizController.h"
#include "logic/proxy/SessionProxy.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/media/AudioOutput.h"
#include "runtime/media/NullAudioOutput.h"
#include "runtime/testing/ResetList.h"
#include "testing/RecordingScreenManager.h"
#include "testing/core/FakeGame.h"
#include "ui/MobileUIUtils.h"
#include "ui/PictureManager.h"
#include "ui/ScreenLayout.h"
#include "ui/SoundManager.h"
#include "ui/UIUtils.h"
#include "ui/screens/friends/FriendScreens.h"
#include "ui/screens/friends/PickerParts.h"
#include "ui/scroll/ScrollList.h"
#include "ui/scroll/ScrollListEvent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace brimble::testing {

// Brace initialisation may stop early: {"7", "Joe"} is Joe Doe, not playing, not VIP and with a
// picture. Field order matters to such lists, so new fields belong at the end.
struct FriendRecord {
    std::string id;
    std::string firstName;
    std::string lastName {"Doe"};
    bool playing {false};
    bool against {false};
    bool waiting {false};
    bool vip {false};
    bool picture {true};
};

// A record of the session's friends array.
inline rt::Value friendOf(const FriendRecord& f)
{
    // The two opponent keys are present but null whatever the flags say. With picture false,
    // pictureUrl is null too; otherwise it is a loopback address ending in the id, so each
    // distinct id has its own picture.
    return rt::Value::object({{"id", f.id}, {"firstName", f.firstName}, {"lastName", f.lastName},
        {"pictureUrl", f.picture ? rt::Value("http://127.0.0.1:9/pictures/" + f.id) : rt::Value::null()},
        {"isPlaying", f.playing}, {"isPlayingAgainstUser", f.against}, {"isWaitingForHisTurn", f.waiting},
        {"isVip", f.vip}, {"opponentId", rt::Value::null()}, {"opponentBrimId", rt::Value::null()}});
}

inline rt::Value friendsOf(const std::vector<FriendRecord>& records)
{
    // Order and duplicates are kept, and no records give an empty array, not null.
    rt::Value list = rt::Value::newArray();
    for (const auto& r : records)
        list.asArray()->push(friendOf(r));
    return list;
}

class PickerStage : public ::testing::Test {
protected:
    PickerStage()
    {
        // Comes before the setup below, which writes to statics that an earlier test may have
        // used.
        rt::testing::resetAll();
        WidgetBases::registerAll(SymbolLibrary::instance());
        UIUtils::stageWidth = 640;
        UIUtils::stageHeight = 960;
        UIUtils::scaleRatio = 1;
        // The stage exists already, as member initialisers run before this body.
        UIUtils::stage = stage;
        TranslationManager::importTextForLocale("en");
        // Pictures are asked of nobody: the tests complete them by hand.
        PictureManager::graphBaseUrl = "http://127.0.0.1:9/graph/";
        game.screens = screens;
        game.sessionProxy = std::make_shared<SessionProxy>();
        game.user = std::make_shared<User>();
        game.sessionProxy->setUser(game.user);
        FriendScreens::registerAll(ScreenRegistry::instance());
        // The sink is shared between tests, so the count has to start from zero here, after the
        // setup.
        clicks().clearStarts();
    }
    ~PickerStage() override
    {
        // The screens leave the stage first, then the loop runs what is still queued while the
        // game, its managers and the stage are alive, since members are destroyed only after this
        // body. Resetting earlier would let that work run against cleared statics.
        stage->removeChildren();
        loop->runUntilIdle();
        rt::testing::resetAll();
        PictureManager::graphBaseUrl = "https://graph.facebook.com/";
    }

    static rt::media::NullAudioOutput& clicks() { return rt::media::AudioOutput::nullSink(); }
    // Counts the starts the sink has recorded since the constructor cleared it, without telling
    // one sound from another.
    std::size_t clickCount() const { return clicks().starts().size(); }
    static void tap(const std::shared_ptr<rt::DisplayObject>& target)
    {
        // A failed assertion leaves only this helper; the calling test goes on with the failure
        // recorded.
        ASSERT_TRUE(target);
        target->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK));
    }
    // A tap on the list's shown row of that item index, as the list reports it.
    static void tapItem(const std::shared_ptr<ScrollList>& list, std::size_t index)
    {
        ASSERT_TRUE(list);
        ASSERT_LT(index, list->dataProvider().size());
        // A list may have fewer row elements than items. With 3 elements, item 5 is reported with
        // a null row, yet still with its own data, so listeners that need only the item work.
        std::shared_ptr<rt::DisplayObject> row = index < list->elements().size() ? list->elements()[index] : nullptr;
        list->dispatchEvent(
            std::make_shared<ScrollListEvent>(ScrollListEvent::CLICK, row, list->dataProvider()[index]));
    }
    // The index of the first element item whose entry satisfies `match`.
    template<typename Match> static std::size_t itemWhere(const std::shared_ptr<ScrollList>& list, Match match)
    {
        const auto& items = list->dataProvider();
        for (std::size_t i = 0; i < items.size(); ++i) {
            const rt::Value& item = items[i];
            // An item may wrap its entry under "data" or be the entry itself; `match` sees the
            // entry in both cases. Anchors are skipped but still counted: in anchor, A, anchor, B,
            // a match on B gives 3, the index tapItem expects.
            rt::Value entry = item.isObject() && item.hasOwn("data") ? item.get("data") : item;
            if (item.get("type").toString() != "anchor" && match(entry))
                return i;
        }
        ADD_FAILURE() << "no such item";
        // One past the end, which tapItem's range check then refuses.
        return items.size();
    }
    static std::string textOf(const std::shared_ptr<rt::DisplayObject>& from, std::string_view path)
    {
        auto field = ScreenLayout::findPart<rt::TextField>(from, path);
        // The marker keeps a missing field apart from one whose text is empty.
        return field ? field->text() : "<none>";
    }
    int popupsOfKind(const std::string& kind) const
    {
        int n = 0;
        for (const auto& p : screens->popups)
            n += p.kind == kind ? 1 : 0;
        return n;
    }
    void pressBack() { stage->keyDown(MobileUIUtils::BACK_KEY_CODE); }
    std::size_t callsOf(const std::string& name) const
    {
        return static_cast<std::size_t>(std::count(screens->calls.begin(), screens->calls.end(), name));
    }

    // Declared first, so it is built before the stage and the game and destroyed after them.
    rt::testing::ManualLoop loop;
    std::shared_ptr<rt::Stage> stage {rt::Stage::create(640, 960)};
    FakeGame game;
    SoundManager sounds;
    std::shared_ptr<RecordingScreenManager> screens {std::make_shared<RecordingScreenManager>()};
};

} // namespace brimble::testing
