/*
 * Reads C++ headers as text and works out which classes they define and on which bases, then
 * checks two tables of class names against the result. Each header is stripped of comments, joined
 * into logical lines and cut into tokens. Macros that write classes are gathered from all the
 * headers first; only then is each header's code expanded and searched for definitions. The result
 * is one map from bare class name to bare base names, so namespaces play no part, and the queries
 * and the coverage check are lookups and walks over that map.
 */
#include "testing/census/CensusClasses.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>

namespace brimble::testing {

namespace fs = std::filesystem;

namespace {

// The cast keeps a char with a negative value, such as a byte of UTF-8 text, from being undefined
// behaviour in isalnum.
bool identifierChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The header without its comments and with its literals emptied, so that neither a word in a
// comment ("the class Name ...") nor one in a string reads as code; line breaks are kept, so that
// preprocessor lines stay lines.
std::string withoutComments(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            // A line comment ends at the line's end, which a backslash does not carry on here:
            // our headers end no comment with one.
            while (i < text.size() && text[i] != '\n')
                ++i;
            // The loop above stops on the line break without copying it, so it is put back here;
            // otherwise the next line would join this one, and a "#define" there would no longer
            // start a line.
            if (i < text.size())
                out += '\n';
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            out += ' ';
            for (i += 2; i < text.size() && !(text[i] == '*' && i + 1 < text.size() && text[i + 1] == '/'); ++i) {
                if (text[i] == '\n')
                    out += '\n';
            }
            // The inner loop stops on the "*" of the closing mark; this step moves to its "/", and
            // the outer loop's own step goes past it.
            ++i;
        } else if (c == '"' || c == '\'') {
            out += c;
            for (++i; i < text.size() && text[i] != c && text[i] != '\n'; ++i) {
                // An escaped character is skipped with its backslash, so the \" inside "a\"b" does
                // not end the literal.
                if (text[i] == '\\')
                    ++i;
            }
            out += c;
        } else {
            out += c;
        }
    }
    return out;
}

// Lines with a backslash at their end joined with the next, as the preprocessor reads them.
std::vector<std::string> logicalLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line, joined;
    while (std::getline(in, line)) {
        // The headers are read in binary, so a Windows line still has its carriage return here. It
        // goes first, or the backslash before it would not be the last character and the line
        // would not be joined.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line.back() == '\\') {
            line.pop_back();
            // The space keeps the last word of this line apart from the first word of the next.
            joined += line + ' ';
            continue;
        }
        lines.push_back(joined + line);
        joined.clear();
    }
    // Reached when the text ends on a continued line; what was gathered so far still counts as a
    // line.
    if (!joined.empty())
        lines.push_back(joined);
    return lines;
}

// Splits text into words, the pairs "::" and "##", and single characters. "::" must be one token
// so that a lone ":" can mark the start of a base list, while ">>" must stay two so that each ">"
// closes one level: "Box<vector<T>>" gives Box, <, vector, <, T, >, >.
std::vector<std::string> tokens(const std::string& text)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (identifierChar(c)) {
            std::size_t end = i;
            while (end < text.size() && identifierChar(text[end]))
                ++end;
            out.push_back(text.substr(i, end - i));
            i = end;
        } else if ((c == ':' || c == '#') && i + 1 < text.size() && text[i + 1] == c) {
            out.push_back(std::string(2, c));
            i += 2;
        } else {
            out.push_back(std::string(1, c));
            ++i;
        }
    }
    return out;
}

// A function-like macro whose body defines a class or struct.
struct Maker {
    // In the order of the macro's brackets; expand() pairs them with the arguments by position.
    std::vector<std::string> parameters;
    std::vector<std::string> body;
};

// `body` with each parameter replaced by its argument and "a ## b" pasted into one token.
std::vector<std::string> expand(const Maker& maker, const std::vector<std::vector<std::string>>& arguments)
{
    std::vector<std::string> out;
    bool paste = false;
    for (const auto& t : maker.body) {
        // The mark itself is not written; it only makes the next token join the last one written.
        // With Name given as Rate, the body "class Name ## Prompt" becomes class, RatePrompt.
        if (t == "##") {
            paste = true;
            continue;
        }
        std::vector<std::string> piece {t};
        const auto p = std::find(maker.parameters.begin(), maker.parameters.end(), t);
        if (p != maker.parameters.end()) {
            const auto n = std::size_t(p - maker.parameters.begin());
            // A use with fewer arguments than parameters gives nothing for the rest. An argument
            // may also be several tokens, which is why a piece is a list.
            piece = n < arguments.size() ? arguments[n] : std::vector<std::string> {};
        }
        // Only the first token of the piece is glued on; the others follow as tokens of their own.
        // With an empty piece, or nothing written yet, there is nothing to join and the mark has
        // no effect.
        if (paste && !out.empty() && !piece.empty()) {
            out.back() += piece.front();
            piece.erase(piece.begin());
        }
        paste = false;
        out.insert(out.end(), piece.begin(), piece.end());
    }
    return out;
}

// The tokens of the code with each use of a maker replaced by what it writes (a maker's body that
// uses another maker is expanded in turn, a few levels deep).
std::vector<std::string> expanded(
    const std::vector<std::string>& code, const std::map<std::string, Maker>& makers, int depth = 0)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const auto maker = makers.find(code[i]);
        // A maker's name without a bracket after it is an ordinary word. The depth limit ends the
        // recursion for a macro whose body uses itself: from depth 5 on, names are copied as they
        // stand.
        if (maker == makers.end() || i + 1 >= code.size() || code[i + 1] != "(" || depth > 4) {
            out.push_back(code[i]);
            continue;
        }
        // Starts with one empty argument, so "MAKER()" passes a single empty one and each comma at
        // the outer level opens another. Only round brackets shield a comma, as in the
        // preprocessor: "f(a, b), c" is two arguments.
        std::vector<std::vector<std::string>> arguments(1);
        int nesting = 0;
        std::size_t j = i + 2;
        for (; j < code.size(); ++j) {
            if (code[j] == ")" && nesting == 0)
                break;
            if (code[j] == "(")
                ++nesting;
            else if (code[j] == ")")
                --nesting;
            if (code[j] == "," && nesting == 0)
                arguments.emplace_back();
            else
                arguments.back().push_back(code[j]);
        }
        // The bracket never closes, so only the name is copied and reading goes on at the next
        // token; nothing after it is lost.
        if (j >= code.size()) {
            out.push_back(code[i]);
            continue;
        }
        const auto written = expanded(expand(maker->second, arguments), makers, depth + 1);
        out.insert(out.end(), written.begin(), written.end());
        // `j` is on the closing bracket, and the loop's step moves past it.
        i = j;
    }
    return out;
}

// The index past the bracket group that opens at `at` ("<...>", "(...)", "[...]"), nested ones
// included; `at` itself when no group opens there.
std::size_t pastGroup(const std::vector<std::string>& toks, std::size_t at)
{
    // Only brackets of the kind that opened the group are counted. When a group does open, the
    // result is at least `at` + 1, so callers may subtract one and still move forward.
    if (at >= toks.size())
        return at;
    const std::string open = toks[at];
    const std::string close = open == "<" ? ">" : open == "(" ? ")" : open == "[" ? "]" : "";
    if (close.empty())
        return at;
    int nesting = 0;
    for (std::size_t i = at; i < toks.size(); ++i) {
        if (toks[i] == open)
            ++nesting;
        else if (toks[i] == close && --nesting == 0)
            return i + 1;
        else if (toks[i] == ";" || toks[i] == "{")
            return i; // an operator "<" read as a bracket: stop where the statement does
    }
    return toks.size();
}

bool isIdentifier(const std::string& t)
{
    return !t.empty() && identifierChar(t[0]) && !std::isdigit(static_cast<unsigned char>(t[0]));
}

// The bare name in a base list's entry: "public rt::Sprite" is Sprite, "Base<T>" is Base.
std::string bareBase(const std::vector<std::string>& entry)
{
    // Each identifier overwrites the one before, so the last one wins: in "rt::Sprite" first rt,
    // then Sprite. It stays empty when the entry holds no name.
    std::string name;
    for (std::size_t i = 0; i < entry.size(); ++i) {
        const auto& t = entry[i];
        if (t == "<") {
            // Lands on the group's last token, so that the loop's step leaves the template
            // arguments behind; otherwise T in "Base<T>" would be taken for the name.
            i = pastGroup(entry, i) - 1;
            continue;
        }
        if (t == "public" || t == "protected" || t == "private" || t == "virtual" || t == "typename")
            continue;
        if (isIdentifier(t))
            name = t;
    }
    return name;
}

// Each class or struct the tokens define, with its direct bases.
void readDefinitions(const std::vector<std::string>& toks, std::map<std::string, std::vector<std::string>>& out)
{
    for (std::size_t i = 0; i < toks.size(); ++i) {
        if (toks[i] != "class" && toks[i] != "struct")
            continue;
        // "enum class Kind : int {" would otherwise read as a class Kind with a base int, and a
        // friend declaration defines nothing here.
        if (i > 0 && (toks[i - 1] == "enum" || toks[i - 1] == "friend"))
            continue;
        // The name: the last identifier of "[[attributes]] EXPORT_MACRO ns::Name<args>".
        std::string name;
        std::size_t at = i + 1;
        while (at < toks.size()) {
            if (toks[at] == "[" || toks[at] == "(") {
                at = pastGroup(toks, at);
            } else if (toks[at] == "<" && !name.empty()) {
                at = pastGroup(toks, at); // a specialisation's arguments
            } else if (toks[at] == "::") {
                ++at;
            } else if (isIdentifier(toks[at]) && toks[at] != "final") {
                name = toks[at++];
            } else {
                break;
            }
        }
        if (name.empty())
            continue;
        // Steps over "final" so that the next token is the ":" or "{" the tests below look for.
        if (at < toks.size() && toks[at] == "final")
            ++at;
        std::vector<std::string> bases;
        if (at < toks.size() && toks[at] == ":") {
            std::vector<std::string> entry;
            for (++at; at < toks.size() && toks[at] != "{" && toks[at] != ";"; ++at) {
                // Template arguments are taken over whole, so a comma inside them does not split
                // the entry: "Pair<A, B>, C" gives the bases Pair and C.
                if (toks[at] == "<") {
                    const auto end = pastGroup(toks, at);
                    entry.insert(entry.end(), toks.begin() + long(at), toks.begin() + long(end));
                    at = end - 1;
                } else if (toks[at] == ",") {
                    bases.push_back(bareBase(entry));
                    entry.clear();
                } else {
                    entry.push_back(toks[at]);
                }
            }
            if (!entry.empty())
                bases.push_back(bareBase(entry));
        }
        // "class Name;" declares, a template's "class T>" names a parameter: only a body defines.
        if (at >= toks.size() || toks[at] != "{")
            continue;
        // Makes the entry even for a class without bases, since being in the map is what counts as
        // defined. Classes of the same bare name share one entry, which gathers the bases of all
        // of them, each once.
        auto& known = out[name];
        for (auto& base : bases) {
            if (!base.empty() && std::find(known.begin(), known.end(), base) == known.end())
                known.push_back(std::move(base));
        }
    }
}

} // namespace

// Works in two passes: the first splits every header into code and makers, the second expands and
// reads the code. Makers must be complete before the second, because a header may use a macro from
// one that sorts after it.
CensusClasses CensusClasses::scan(const std::vector<fs::path>& folders)
{
    std::vector<fs::path> headers;
    for (const auto& folder : folders) {
        if (!fs::is_directory(folder))
            throw std::runtime_error("no folder " + folder.string() + " to read the screen classes from");
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file() && entry.path().extension() == ".h")
                headers.push_back(entry.path());
        }
    }
    // Directory iteration has no fixed order. Sorting makes the result repeatable, since order
    // decides the sequence of merged bases and which definition of a macro stays when two headers
    // use one name.
    std::sort(headers.begin(), headers.end());
    // Each header's code (its preprocessor lines left out) and every header's makers.
    std::vector<std::vector<std::string>> code;
    std::map<std::string, Maker> makers;
    for (const auto& header : headers) {
        std::ifstream in(header, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string plain;
        for (const auto& line : logicalLines(withoutComments(text.str()))) {
            const auto first = line.find_first_not_of(" \t");
            // Conditional lines such as "#if" and "#else" are dropped with the rest, so the code
            // of all their branches is read.
            if (first == std::string::npos || line[first] != '#') {
                plain += line + '\n';
                continue;
            }
            const auto toks = tokens(line.substr(first + 1));
            if (toks.size() < 3 || toks[0] != "define" || toks[2] != "(")
                continue;
            // "#define NAME(" with no space before the bracket: a function-like macro.
            const auto nameAt = line.find_first_not_of(" \t", line.find("define", first) + 6);
            if (nameAt == std::string::npos || line.size() <= nameAt + toks[1].size()
                || line[nameAt + toks[1].size()] != '(')
                continue;
            Maker maker;
            std::size_t at = 3;
            for (; at < toks.size() && toks[at] != ")"; ++at) {
                if (toks[at] != ",")
                    maker.parameters.push_back(toks[at]);
            }
            // The body starts after the closing bracket; the min keeps the start within the list
            // when that bracket is missing.
            maker.body.assign(toks.begin() + long(std::min(at + 1, toks.size())), toks.end());
            // Other macros are not kept, so their uses stay in the code as plain tokens.
            if (std::find(maker.body.begin(), maker.body.end(), "class") != maker.body.end()
                || std::find(maker.body.begin(), maker.body.end(), "struct") != maker.body.end())
                makers[toks[1]] = std::move(maker);
        }
        code.push_back(tokens(plain));
    }
    CensusClasses classes;
    for (const auto& toks : code)
        readDefinitions(expanded(toks, makers), classes._bases);
    return classes;
}

std::vector<std::string> CensusClasses::names() const
{
    std::vector<std::string> out;
    for (const auto& [name, bases] : _bases)
        out.push_back(name);
    return out;
}

// An unknown class gives the shared empty list, the same answer as a class without bases;
// defines() tells the two apart. A reference to a known class's list lasts as long as this object.
const std::vector<std::string>& CensusClasses::basesOf(const std::string& name) const
{
    static const std::vector<std::string> none;
    const auto found = _bases.find(name);
    return found == _bases.end() ? none : found->second;
}

// Walks up the base lists depth first, for instance RatePrompt to AbstractScreen to Screen. `base`
// is compared by name only, so it need not be defined in the folders itself.
bool CensusClasses::derives(const std::string& name, const std::string& base) const
{
    std::set<std::string> seen;
    std::function<bool(const std::string&)> up = [&](const std::string& from) {
        for (const auto& b : basesOf(from)) {
            if (b == base)
                return true;
            // A class already visited is not walked again, which saves work where bases meet and
            // ends the walk if the names form a loop.
            if (seen.insert(b).second && up(b))
                return true;
        }
        return false;
    };
    return up(name);
}

std::vector<std::string> CensusClasses::screens() const
{
    std::vector<std::string> out;
    for (const auto& [name, bases] : _bases) {
        if (derives(name, "Screen"))
            out.push_back(name);
    }
    return out;
}

// Faults come in a fixed order: uncovered screens, then false base rows, then undefined names,
// each sorted by name. An empty list means the tables cover everything.
std::vector<std::string> censusCoverageFaults(const CensusClasses& classes, const std::set<std::string>& shown,
    const std::map<std::string, std::string>& shownThrough)
{
    std::vector<std::string> faults;
    for (const auto& name : classes.screens()) {
        if (!shown.count(name) && !shownThrough.count(name))
            faults.push_back("the screen class " + name + " is shown by no showing and named by no base row");
    }
    for (const auto& [base, through] : shownThrough) {
        // At most one fault for each row: whether the subclass is really built on the base is
        // asked only once it is known to be shown.
        if (!shown.count(through))
            faults.push_back(
                "the base row of " + base + " says " + through + " shows it, and no showing shows " + through);
        else if (!classes.derives(through, base))
            faults.push_back("the base row of " + base + " says " + through + " shows it, and " + through
                + " is not built on " + base);
    }
    // A set, so a class named in both tables is reported once. The subclasses of the base rows
    // need no adding: one that is not in `shown` has already been reported above.
    std::set<std::string> named(shown);
    for (const auto& [base, through] : shownThrough)
        named.insert(base);
    for (const auto& name : named) {
        if (!classes.defines(name))
            faults.push_back("a table names " + name + ", which no header of the screen folders defines");
    }
    return faults;
}

} // namespace brimble::testing
