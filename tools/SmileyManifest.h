#pragma once

#include <string>
#include <utility>
#include <vector>

namespace brimble {

// Writes the manifest of the compiled-in smiley set: one frame per smiley, labelled with its
// name, each showing a gold disc and the smiley's text code.
class SmileyManifest {
public:
    SmileyManifest() = delete;

    static std::string write(const std::vector<std::pair<std::string, std::string>>& smileys);
};

} // namespace brimble
