// The census's runs: one area on one phone's stage (in one of the game's languages), or the
// coverage of every table.
//
//   census_tests --area settings --device iPhone5 --taps --tables DIR
//   census_tests --area settings --device iPhone4 --locale de --tables DIR
//   census_tests --coverage --tables DIR --sources SRC --out screen-census.tsv
#include "testing/census/Census.h"
#include "testing/census/CensusClasses.h"

#include "core/translations/LanguageSetting.h"
#include "core/translations/TranslationManager.h"
#include "logic/controller/SettingsController.h"
#include "runtime/values/ByteArray.h"
#include "shell/Settings.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace brimble::testing;

int usage()
{
    std::cerr << "usage: census_tests --area NAME --device DEVICE [--taps] [--locale CODE] --tables DIR\n"
                 "       census_tests --coverage --tables DIR --sources SRC --out FILE\n";
    return 2;
}

// Every screen class of the screen folders shown by a table, or named as a base its shown subclass
// shows; every table's rows written, joined into one.
int coverage(const fs::path& tables, const fs::path& sources, const fs::path& outFile)
{
    int faults = 0;
    const auto classes = CensusClasses::scan({sources / "ui", sources / "live"});
    std::set<std::string> shown;
    std::map<std::string, std::string> shownThrough;
    // The screen classes a showing stands as (the sheet that holds an offer, say; not a runtime
    // clip), with the showings that picture them.
    std::map<std::string, std::string> standing;
    // Each has rows of its own: a showing's, a base row.
    std::set<std::string> named;
    for (const auto& [name, area] : censusAreas()) {
        for (const auto& showing : area.showings) {
            shown.insert(showing.className);
            named.insert(showing.className);
            if (classes.defines(showing.onTop)) {
                shown.insert(showing.onTop);
                auto& by = standing[showing.onTop];
                by += (by.empty() ? "" : ", ") + showing.className + " (" + showing.state + ")";
            }
        }
        for (const auto& [base, subclass] : area.shownThrough) {
            shownThrough[base] = subclass;
            named.insert(base);
        }
    }
    for (const auto& fault : censusCoverageFaults(classes, shown, shownThrough)) {
        std::cerr << "census: " << fault << "\n";
        ++faults;
    }
    std::ofstream out(outFile);
    out << "class\tstate\tdevice\tsnapshot\tfindings\tdeclared\n";
    std::set<std::string> rowsOf;
    if (fs::is_directory(tables)) {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(tables))
            if (entry.path().extension() == ".tsv")
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            std::ifstream in(file);
            std::string line;
            while (std::getline(in, line)) {
                out << line << '\n';
                rowsOf.insert(line.substr(0, line.find('\t')));
            }
        }
    }
    // A class only stood as gets a row naming the showings that picture it, whose own rows are
    // checked with the others'.
    for (const auto& [name, by] : standing) {
        if (!named.count(name))
            out << name << "\tstood as\t\t\tshown\tpictured by the showings of " << by << '\n';
    }
    for (const auto& name : named) {
        if (!rowsOf.count(name)) {
            std::cerr << "census: " << name << " has no row: its area did not run\n";
            ++faults;
        }
    }
    std::cout << "census: " << classes.screens().size() << " screen classes, table in " << outFile.string() << "\n";
    return faults ? 1 : 0;
}

// The area played in another of the game's languages: the phone holds the choice as the settings'
// language page stores it, so that the game starts in it as it does after that choice and a
// restart, every screen built in it. Its own name keeps its pictures apart from the English run of
// the same phone.
CensusArea inLanguage(CensusArea area, const std::string& locale)
{
    area.name += "-" + locale;
    area.onPhone = [locale](const brimble::Settings& settings) {
        rt::ByteArray stored;
        stored.writeObject(rt::Value(locale));
        // The key's file in the folder the platform keeps its storage in (the cache folder on
        // iOS), in both: the phone's profile decides which the game reads.
        for (const auto& folder : {settings.storageDir, settings.cacheDir}) {
            fs::create_directories(folder);
            std::ofstream out(fs::path(folder) / std::string(brimble::LanguageSetting::STORAGE_KEY), std::ios::binary);
            out.write(reinterpret_cast<const char*>(stored.bytes().data()), std::streamsize(stored.length()));
            if (!out)
                throw std::runtime_error("cannot store the language in " + folder);
        }
    };
    for (auto& showing : area.showings) {
        showing.open = [open = std::move(showing.open), locale](Census& census) {
            if (brimble::SettingsController::language() != locale)
                throw std::runtime_error(
                    "the game does not speak the language it was given: " + brimble::SettingsController::language());
            open(census);
        };
    }
    return area;
}

bool supported(const std::string& locale)
{
    const auto& locales = brimble::TranslationManager::SUPPORTED_LOCALE();
    return std::find(locales.begin(), locales.end(), locale) != locales.end();
}

} // namespace

int main(int argc, char** argv)
{
    std::string area, device, locale, tables, sources, out;
    bool taps = false;
    bool checkCoverage = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--area")
            area = value();
        else if (arg == "--device")
            device = value();
        else if (arg == "--locale")
            locale = value();
        else if (arg == "--tables")
            tables = value();
        else if (arg == "--sources")
            sources = value();
        else if (arg == "--out")
            out = value();
        else if (arg == "--taps")
            taps = true;
        else if (arg == "--coverage")
            checkCoverage = true;
        else
            return usage();
    }
    if (tables.empty())
        return usage();
    try {
        if (checkCoverage)
            return sources.empty() || out.empty() ? usage() : coverage(tables, sources, out);
        if (area.empty() || device.empty())
            return usage();
        auto found = censusAreas().find(area);
        if (found == censusAreas().end()) {
            std::cerr << "census: no area " << area << "\n";
            return 2;
        }
        if (!locale.empty() && !supported(locale)) {
            std::cerr << "census: the game has no language " << locale << "\n";
            return 2;
        }
        const CensusArea played = locale.empty() ? found->second : inLanguage(found->second, locale);
        const std::string run = area + "-" + device + (locale.empty() ? "" : "-" + locale);
        const int faults = runCensusArea(played, device, taps, fs::path(tables) / (run + ".tsv"));
        std::cout << "census " << area << " on " << device << (locale.empty() ? "" : " in " + locale) << ": "
                  << played.showings.size() << " showings, " << faults << " with findings\n";
        return faults ? 1 : 0;
    } catch (const std::exception& e) {
        std::cerr << "census: " << e.what() << "\n";
        return 1;
    }
}
