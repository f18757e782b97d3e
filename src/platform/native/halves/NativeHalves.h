#pragma once

namespace brimble::native {

// Registers every native half of ours with the runtime, by extension id, so that the extension
// classes find their contexts on an iOS or Android device profile. Called once, before the
// pre-loader; calling it again replaces the halves with fresh ones.
void registerNativeHalves();

} // namespace brimble::native
