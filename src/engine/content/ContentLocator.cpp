/*
 * Finds the content directory by trying a short list of places for a marker file, and tests
 * whether a file lies within it. Candidates sets the order, and Locate takes the first match and
 * makes it absolute, or names every place it tried.
 */
#include "engine/content/ContentLocator.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {

bool HoldsMarker(const std::filesystem::path& dir, const std::string& marker) {
    std::error_code ec;
    // The error_code overloads turn an unreadable or absent place into false, so the search moves
    // on without an exception.
    return std::filesystem::is_directory(dir, ec) && std::filesystem::is_regular_file(dir / marker, ec);
}

std::string Absolute(const std::filesystem::path& dir) {
    // Resolved once here so later loads do not depend on the working directory.
    std::error_code ec;
    std::filesystem::path resolved = std::filesystem::canonical(dir, ec);
    if (ec) {
        // canonical needs an existing path and resolves symlinks; this fallback only tidies the
        // text.
        resolved = std::filesystem::absolute(dir, ec).lexically_normal();
    }
    return ec ? dir.string() : resolved.string();
}

}  // namespace

std::vector<std::string> ContentLocator::Candidates(const Options& options) {
    // An override is the sole candidate, so a mistyped one ends in an error instead of quietly
    // loading other content.
    if (!options.overrideDir.empty()) {
        return {options.overrideDir};
    }
    std::vector<std::string> candidates;
    if (!options.executablePath.empty()) {
        // A program in bin/ looks in the sibling share/ first, then beside itself.
        const std::filesystem::path exeDir = std::filesystem::path(options.executablePath).parent_path();
        candidates.push_back((exeDir / ".." / "share" / "gearstorm" / "content").lexically_normal().string());
        candidates.push_back((exeDir / "content").lexically_normal().string());
    }
    if (!options.sourceTreeDir.empty()) {
        candidates.push_back(options.sourceTreeDir);
    }
    return candidates;
}

Result<std::string> ContentLocator::Locate(const Options& options) {
    const std::vector<std::string> candidates = Candidates(options);
    const auto found = std::find_if(candidates.begin(), candidates.end(),
                                    [&](const std::string& dir) { return HoldsMarker(dir, options.marker); });
    if (found != candidates.end()) {
        return Absolute(*found);
    }
    std::string looked;
    for (const std::string& dir : candidates) {
        looked += looked.empty() ? "" : ", ";
        looked += dir;
    }
    if (looked.empty()) {
        looked = "nowhere (no override, executable path or source directory given)";
    }
    return ContentError{"", "", "content directory not found: no " + options.marker + " in " + looked};
}

bool ContentLocator::IsInside(const std::filesystem::path& contentDir, const std::filesystem::path& file) {
    std::error_code ec;
    // Resolves symlinks and ".." before comparing, and allows a file that does not exist yet.
    const std::filesystem::path root = std::filesystem::weakly_canonical(contentDir, ec);
    if (ec) return false;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(file, ec);
    if (ec) return false;
    auto r = root.begin();
    auto f = resolved.begin();
    // Compares whole path elements, so /a/content2/x is not inside /a/content as a text prefix
    // would suggest. An empty element, left by a trailing slash, ends the root.
    for (; r != root.end() && !r->empty(); ++r, ++f) {
        if (f == resolved.end() || *r != *f) return false;
    }
    return f != resolved.end();  // the folder itself is not a file in it
}

// Uses Linux's /proc; where that fails the result is empty, and Candidates leaves out the
// executable's places.
std::string ContentLocator::CurrentExecutablePath() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.string();
}

}  // namespace engine
