/*
 * Turns each entry into a numbered byte array and one comparison line of a lookup function. The
 * two are gathered in separate strings, so that the arrays stand ahead of the function that refers
 * to them.
 */
#include "tools/EmbeddedSource.h"

namespace brimble {

std::string EmbeddedSource::write(
    std::string_view generator, std::string_view function, const std::vector<Entry>& entries)
{
    std::string out = "// Written by " + std::string(generator)
        + "; the files are made there.\n#include <string_view>\nnamespace brimble::embedded {\nnamespace {\n";
    std::string table;
    int index = 0;
    for (const auto& [asset, bytes] : entries) {
        std::string name = "asset" + std::to_string(index++);
        // An empty array is not C++: an empty file gets one byte that its size leaves out.
        out += "const unsigned char " + name + "[] = {";
        // Bytes go out as decimal numbers, 24 to a line: index 0 starts the first line, index 24
        // the second.
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (i % 24 == 0)
                out += "\n";
            out += std::to_string(bytes[i]) + ",";
        }
        out += bytes.empty() ? "0};\n" : "};\n";
        // Names are compared in entry order, so of two entries with the same name the first one
        // answers.
        table += "    if (asset == \"" + asset + "\") return {reinterpret_cast<const char*>(" + name + "), "
            + std::to_string(bytes.size()) + "};\n";
    }
    out += "} // namespace\nstd::string_view " + std::string(function) + "(std::string_view asset)\n{\n" + table
        + "    return {};\n}\n} // namespace brimble::embedded\n";
    return out;
}

} // namespace brimble
