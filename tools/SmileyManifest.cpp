/*
 * Builds the JSON text in one pass over the smileys, growing the labels and the text fields side
 * by side under a shared frame number, then sets both into a single fixed symbol.
 */
#include "tools/SmileyManifest.h"

namespace brimble {

namespace {

// Puts a backslash before each quote and backslash, so that neither ends the string early or
// changes its meaning.
std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

} // namespace

std::string SmileyManifest::write(const std::vector<std::pair<std::string, std::string>>& smileys)
{
    std::string labels;
    std::string children;
    int frame = 0;
    for (const auto& [name, code] : smileys) {
        ++frame;
        std::string f = std::to_string(frame);
        labels
            += std::string(frame > 1 ? ",\n" : "") + "        {\"name\": " + quoted(name) + ", \"frame\": " + f + "}";
        // The disc always comes first in the list, so a leading comma is right even for frame 1,
        // unlike in labels. The equal frame pair keeps each code to its own frame.
        children += ",\n        {\"name\": \"code" + f
            + "\", \"kind\": \"TextField\", \"declared\": false, \"frames\": [" + f + ", " + f
            + "], \"rect\": [2, 14, 41, 18], \"text\": " + quoted(code)
            + ", \"format\": {\"font\": \"Futura-Bold\", \"size\": 12, \"color\": \"0x4C626D\", \"align\": "
              "\"center\"}}";
    }
    return "{\n  \"symbols\": [\n    {\n      \"name\": \"SmileyContainer\",\n      \"base\": \"MovieClip\",\n"
           "      \"totalFrames\": "
        + std::to_string(frame)
        + ",\n      \"bounds\": [0, 0, 45, 45],\n      \"fill\": \"0xFDC83D\",\n      \"labels\": [\n" + labels
        + "\n      ],\n      \"children\": [\n        {\"name\": \"disc\", \"kind\": \"Shape\", \"declared\": false, "
          "\"rect\": [0, 0, 45, 45]}"
        + children + "\n      ]\n    }\n  ]\n}\n";
}

} // namespace brimble
