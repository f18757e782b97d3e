#pragma once

// What the song sample tests share: a manual loop, a fake game holding a song player manager,
// a network-status fake, and settings back at their defaults before and after.

#include "core/settings/GameConfig.h"
#include "core/settings/GameConstants.h"
#include "media/SongPlayerManager.h"
#include "platform/MobileSongPlayerManager.h"
#include "platform/native/AirAACPlayer.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/testing/ResetList.h"
#include "testing/brimsdk/FakeDeviceServices.h"
#include "testing/core/FakeGame.h"

#include <gtest/gtest.h>

#include <memory>

namespace brimble::testing {

class MediaTest : public ::testing::Test {
protected:
    MediaTest()
    {
        rt::testing::resetAll();
        game.network = &network;
        game.songs = std::make_shared<MobileSongPlayerManager>();
    }
    ~MediaTest() override { rt::testing::resetAll(); }

    void useDevice(const char* profile) { rt::Capabilities::useProfile(profile); }

    rt::testing::ManualLoop loop;
    brim::testing::FakeNetworkInfo network;
    FakeGame game;
};

} // namespace brimble::testing
