/*
 * Drives the nearby-player extension and passes the peers it finds to one callback. The manager
 * listens to the extension only while a callback is set, and _listening records whether the
 * listener is in place. Stopping discovery drops both, and the destructor removes the listener.
 */
#include "platform/MobileLocalDiscoveryManager.h"

#include "core/log/Logger.h"
#include "platform/native/AirMultiPeerConnectivity.h"

namespace brimble {

// The extension is shared and outlives this manager, so a listener left behind would point at a
// destroyed object.
MobileLocalDiscoveryManager::~MobileLocalDiscoveryManager()
{
    stopListening();
}

bool MobileLocalDiscoveryManager::isSupported()
{
    bool supported = AirMultiPeerConnectivity::getInstance().isSupported();
    Logger::info(std::string("MobileLocalDiscoveryManager.isSupported = ") + (supported ? "true" : "false"));
    return supported;
}

void MobileLocalDiscoveryManager::startAssistant(const std::string& serviceType, const std::string& peerName)
{
    Logger::info(TAG, "Starting assistant");
    AirMultiPeerConnectivity::getInstance().startAssistant(serviceType, peerName);
}

void MobileLocalDiscoveryManager::stopAssistant()
{
    Logger::info(TAG, "Stopping assistant");
    AirMultiPeerConnectivity::getInstance().stopAssistant();
}

void MobileLocalDiscoveryManager::startDiscovery(const std::string& serviceType, const std::string& peerName)
{
    Logger::info(TAG, "Starting dicovery");
    AirMultiPeerConnectivity::getInstance().startDiscovery(serviceType, peerName);
}

void MobileLocalDiscoveryManager::stopDiscovery()
{
    Logger::info(TAG, "Stopping discovery");
    AirMultiPeerConnectivity::getInstance().stopDiscovery();
    // Without a callback no listener is in place, so there is nothing to undo.
    if (_callback) {
        stopListening();
        _callback = nullptr;
    }
}

void MobileLocalDiscoveryManager::setFoundPeerCallback(std::function<void(const std::string& peerId)> callback)
{
    // Replacing one callback with another keeps the existing listener; adding it again could
    // report each peer twice. An empty callback removes the listener instead.
    if (callback && !_listening) {
        AirMultiPeerConnectivity::getInstance().addEventListener(
            AirMultiPeerConnectivityEvent::FOUND_PEER_EVENT, this, &MobileLocalDiscoveryManager::onPeerFound);
        _listening = true;
    } else if (!callback) {
        stopListening();
    }
    _callback = std::move(callback);
}

void MobileLocalDiscoveryManager::onPeerFound(AirMultiPeerConnectivityEvent& event)
{
    if (_callback)
        _callback(event.peerName());
}

void MobileLocalDiscoveryManager::stopListening()
{
    if (!_listening)
        return;
    // Removal names the same event, object and method as the registration in setFoundPeerCallback;
    // the two must stay matched.
    AirMultiPeerConnectivity::getInstance().removeEventListener(
        AirMultiPeerConnectivityEvent::FOUND_PEER_EVENT, this, &MobileLocalDiscoveryManager::onPeerFound);
    _listening = false;
}

} // namespace brimble
