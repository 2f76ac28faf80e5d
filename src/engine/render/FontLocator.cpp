/*
 * Asks fontconfig for the font closest to a pattern, then checks that the answer is really the one
 * wanted. Find copies what it needs out of the match and frees the fontconfig objects before
 * checking. Each early return frees what exists so far and leaves a reason in error, so a result
 * carries either a path or an error.
 */
#include "engine/render/FontLocator.hpp"

#include <fontconfig/fontconfig.h>

#include <filesystem>

namespace engine {

FontLocator::Match FontLocator::Find(const std::string& pattern, const std::string& family) {
    Match result;
    const std::string missing = family + " was not found (install the fonts-dejavu-core package)";
    // A configuration of our own, freed below: the library's shared default one is never
    // released, which leak checkers report against every run.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) {
        result.error = "fontconfig could not start, so " + missing;
        return result;
    }
    FcPattern* query = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (query == nullptr) {
        FcConfigDestroy(config);
        result.error = "bad font pattern \"" + pattern + "\"";
        return result;
    }
    // Matching expects a completed query: the configuration's rules are applied first, then
    // defaults for whatever is still unset.
    FcConfigSubstitute(config, query, FcMatchPattern);
    FcDefaultSubstitute(query);
    FcResult outcome = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, query, &outcome);
    FcPatternDestroy(query);
    if (match == nullptr) {
        FcConfigDestroy(config);
        result.error = missing;
        return result;
    }
    FcChar8* file = nullptr;
    FcChar8* matchedFamily = nullptr;
    // A property the match lacks leaves its variable as initialised, so a missing weight counts as
    // regular and fails a bold request.
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetString(match, FC_FILE, 0, &file);
    FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily);
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    const std::string path = file != nullptr ? reinterpret_cast<const char*>(file) : "";
    const std::string offered = matchedFamily != nullptr ? reinterpret_cast<const char*>(matchedFamily) : "";
    // The strings may live in the configuration's font cache: copied above, freed now.
    FcPatternDestroy(match);
    FcConfigDestroy(config);

    const bool wantsBold = pattern.find(":bold") != std::string::npos;
    // With an error code, a failed file lookup reads as false instead of throwing.
    std::error_code ec;
    // The family is checked first, so a substitute font is reported as such and not as a missing
    // bold face.
    if (offered != family) {
        result.error = missing + "; fontconfig offered \"" + offered + "\" instead";
    } else if (wantsBold && weight < FC_WEIGHT_BOLD) {
        result.error = "no bold face of " + family + " was found";
    } else if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
        result.error = "fontconfig lists " + family + " at \"" + path + "\", but there is no such file";
    } else {
        result.path = path;
    }
    return result;
}

}  // namespace engine
