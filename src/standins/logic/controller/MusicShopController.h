#pragma once

// Stand-in of the music catalogue controller, kept to the operations the start-up calls.

#include "app/controller/AbstractController.h"
#include "logic/controller/SingleInstance.h"

namespace brimble {

class MusicShopController : public AbstractController, public SingleInstance<MusicShopController> {
public:
    MusicShopController() = default;

    // Clears the catalogue caches and the stored catalogue response hash.
    void purge() { ++_purges; }
    int purges() const { return _purges; }

private:
    int _purges {0};
};

} // namespace brimble
