#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brimble {

class SymbolLibrary;

// Checks a symbol against its manifest: it builds; its base is known and carries every label and
// child the base requires; every frame can be visited (each frame's script runs without error and
// the frame shows the children the manifest places on it); and every listed timeline event fires on
// its frame, with its bubbling flag, when the clip is played from frame 1 (played on past its own
// stops); and its geometry holds (below). Each problem names the symbol, and the frame where there
// is one.
class ManifestValidator {
public:
    // The manifest's geometry alone: every placed child lies inside the symbol's bounds (a nested
    // symbol with its own bounds), and no two text fields that stand on one frame intersect unless
    // the manifest lists them as alternates. Each problem names the symbol, its file and the
    // children.
    static std::vector<std::string> geometry(const SymbolLibrary& library, std::string_view className);
    static std::vector<std::string> validate(SymbolLibrary& library, std::string_view className);
    static std::vector<std::string> validateAll(SymbolLibrary& library);
};

} // namespace brimble
