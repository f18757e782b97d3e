#pragma once

// What the census must cover: the classes the game's screen folders define, read from their
// headers' base lists, and which of them are screens (derive from Screen, directly or through other
// classes). A family written by a macro ("#define MAKER(Name) class Name : public Base { ... }")
// defines a class at each use of the macro.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace brimble::testing {

class CensusClasses {
public:
    // Every header (.h) under the folders, read together: a macro one header defines may write
    // classes in another.
    static CensusClasses scan(const std::vector<std::filesystem::path>& folders);

    // The bare names of the classes defined (not only declared), sorted.
    std::vector<std::string> names() const;
    bool defines(const std::string& name) const { return _bases.count(name) > 0; }
    // The bare names of a class's direct bases, as its base list gives them.
    const std::vector<std::string>& basesOf(const std::string& name) const;
    // Whether `name` is built on `base`, directly or through other classes of the folders
    // (a class does not derive from itself).
    bool derives(const std::string& name, const std::string& base) const;
    // Those that derive from Screen, sorted.
    std::vector<std::string> screens() const;

private:
    std::map<std::string, std::vector<std::string>> _bases;
};

// What the tables leave uncovered, one line each: a screen class that no showing shows and no base
// row names, a base row whose subclass no showing shows or is not built on it, and a class named by
// a table that no header defines. `shown`: the classes the showings show; `shownThrough`: each base
// row's class and the subclass it says shows it.
std::vector<std::string> censusCoverageFaults(const CensusClasses& classes, const std::set<std::string>& shown,
    const std::map<std::string, std::string>& shownThrough);

} // namespace brimble::testing
