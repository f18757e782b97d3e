/*
 * Plays one named effect per call unless effects are switched off, and keeps that switch in step
 * with the player records a session proxy announces. The latest manager built is the global
 * instance.
 */
#include "ui/SoundManager.h"

#include "core/log/Logger.h"
#include "logic/User.h"
#include "logic/proxy/SessionProxy.h"
#include "runtime/media/Sound.h"
#include "ui/SoundBundler.h"

#include <exception>
#include <string>

namespace brimble {

SoundManager::SoundManager()
{
    s_instance = this;
}

SoundManager::SoundManager(SessionProxy& session)
    : SoundManager()
{
    std::weak_ptr<SoundManager*> alive = _lifetime;
    session.addListener(SessionProxy::onUpdateUser, [alive](const std::shared_ptr<User>& user) {
        if (auto self = alive.lock())
            (*self)->setSoundsFX(user ? user->getSoundsFX() : true);
    });
}

SoundManager::~SoundManager()
{
    // A newer manager may have taken over as the instance; destroying the older one must not clear
    // it.
    if (s_instance == this)
        s_instance = nullptr;
}

void SoundManager::play(std::string_view sound)
{
    if (!_soundsFX)
        return;
    try {
        rt::SoundTransform transform(SOUND_FX_VOLUME, 0);
        if (!SoundBundler::create(sound)->play(0, 0, &transform))
            throw std::runtime_error("the sound has no audio");
    } catch (const std::exception& e) {
        Logger::error("SoundManager.play", "Could not play " + std::string(sound) + ":" + e.what());
    }
}

} // namespace brimble
