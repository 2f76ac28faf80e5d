/*
 * Turns the JSON files that decide a race into a list of paths and hashes, and puts the difference
 * between two such lists into words. Of walks the content directory and gives up at the first file
 * it cannot read or parse; Compare looks paths up across a recorded and a current list. GameApp
 * stores the list in a recording's header and hands a fresh one to ReplayPlayer::Refusal before a
 * playback.
 */
#include "game/app/ContentDigest.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace game {

namespace {

// Only looks: sprite shapes and the chapters' colours. Everything else can move a race:
// levels and tuning plainly, and the effects, skins and sounds because particles, a
// bot's looks and the choice among a sound's variants draw from the race's generator.
bool DecidesTheRace(const std::string& path) { return path != "art.json" && path != "chapters.json"; }

// Names at most four and counts the rest: six names a to f give "a, b, c, d and 2 more".
std::string List(const std::vector<std::string>& names) {
    std::string out;
    const size_t shown = std::min<size_t>(names.size(), 4);
    for (size_t i = 0; i < shown; ++i) out += (i == 0 ? "" : ", ") + names[i];
    if (names.size() > shown) out += " and " + std::to_string(names.size() - shown) + " more";
    return out;
}

}  // namespace

engine::Result<std::vector<Replay::ContentFile>> ContentDigest::Of(const std::string& contentDir) {
    namespace fs = std::filesystem;
    std::vector<Replay::ContentFile> files;
    std::error_code ec;
    fs::recursive_directory_iterator it(contentDir, ec);
    if (ec) return engine::ContentError{contentDir, "", "cannot be read: " + ec.message()};
    for (const fs::directory_entry& entry : it) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        const std::string path = fs::relative(entry.path(), contentDir).generic_string();
        if (!DecidesTheRace(path)) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // With exceptions off, a syntax error gives a discarded value instead of a throw. A file
        // that could not be opened leaves `in` failed and ends in the same error.
        const nlohmann::json parsed = nlohmann::json::parse(text.str(), nullptr, false);
        if (!in || parsed.is_discarded())
            return engine::ContentError{entry.path().string(), "", "is not JSON"};
        // A parsed object keeps its keys sorted, so the order of keys in the file does not reach
        // the hash either.
        files.push_back({path, Replay::Hash(parsed.dump())});
    }
    // Directory iteration has no set order; without the sort, equal content could give lists in
    // different orders.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    return files;
}

std::string ContentDigest::Compare(const std::vector<Replay::ContentFile>& recorded,
                                   const std::vector<Replay::ContentFile>& current) {
    std::vector<std::string> changed, added, gone;
    for (const Replay::ContentFile& r : recorded) {
        const auto now =
            std::find_if(current.begin(), current.end(), [&](const auto& c) { return c.path == r.path; });
        if (now == current.end()) {
            gone.push_back(r.path);
        } else if (now->digest != r.digest) {
            changed.push_back(r.path);
        }
    }
    for (const Replay::ContentFile& c : current) {
        if (std::none_of(recorded.begin(), recorded.end(), [&](const auto& r) { return r.path == c.path; }))
            added.push_back(c.path);
    }
    std::string out;
    // Joins only the groups that hold names: one changed and two new files give "a.json differs;
    // b.json, c.json are new".
    auto add = [&out](const std::vector<std::string>& names, const char* one, const char* many) {
        if (names.empty()) return;
        out += (out.empty() ? "" : "; ") + List(names) + (names.size() == 1 ? one : many);
    };
    add(changed, " differs", " differ");
    add(added, " is new", " are new");
    add(gone, " is gone", " are gone");
    return out;
}

}  // namespace game
