/*
 * Holds a plain value whose fields are set by construction and read through const accessors; only
 * assigning a whole object changes them. A default-made one has empty strings, an MTU of -1 and is
 * inactive.
 */
#pragma once

#include <string>

namespace brimble {

// One network interface as the network-info extension describes it.
class NativeNetworkInterface {
public:
    NativeNetworkInterface() = default;
    // The initialisers follow the fields' order, not the parameters', so hardwareAddress precedes
    // active.
    NativeNetworkInterface(std::string name, std::string displayName, int mtu, bool active, std::string hardwareAddress)
        : _name(std::move(name))
        , _displayName(std::move(displayName))
        , _mtu(mtu)
        , _hardwareAddress(std::move(hardwareAddress))
        , _active(active)
    {
    }

    const std::string& name() const { return _name; }
    const std::string& displayName() const { return _displayName; }
    int mtu() const { return _mtu; }
    const std::string& hardwareAddress() const { return _hardwareAddress; }
    bool active() const { return _active; }

private:
    std::string _name;
    std::string _displayName;
    int _mtu {-1};
    std::string _hardwareAddress;
    bool _active {false};
};

} // namespace brimble
