#pragma once

#include <string>
#include <vector>

namespace devserver {

// The names of the chat's smileys, as the game's compiled-in set labels them (the build reads
// them from its manifest), in their order.
const std::vector<std::string>& smileyNames();

} // namespace devserver
