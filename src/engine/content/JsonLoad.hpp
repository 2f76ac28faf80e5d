#pragma once

#include "engine/content/ContentError.hpp"
#include "engine/content/JsonReader.hpp"
#include "engine/content/Result.hpp"

#include <concepts>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// Entry points for loading one content document. A parse function receives a
// JsonReader at the document root and returns the finished value; the value is
// built only if every read succeeded, so a bad file never leaves half its data
// behind. Nothing here throws.
//
//   Result<Level> level = LoadJsonFile<Level>(dir / "levels/level03.json", ParseLevel);

namespace engine {

// A parse function: `T Parse(const JsonReader& root)`, or any callable like it.
template <typename F>
concept JsonParseFn = std::invocable<F&, const JsonReader&>;

// What a content document may cost: content comes from files anyone can edit, and a
// file that is huge, nested 60,000 deep, a FIFO or /dev/zero must fail with a message
// rather than hang the game or eat its memory. Shipped files are far inside these
// (the largest is about 240 KB and 8 levels deep).
struct JsonLimits {
    static constexpr std::size_t kMaxBytes = 8u << 20;
    static constexpr int kMaxDepth = 64;
};

// The non-template halves. They return the first failure, or nullopt when
// `body` ran to the end on a well-formed document.

// Syntax errors are reported as "invalid JSON at line L, column C: ...";
// a key given twice in one object is an error too (the JSON library would
// silently keep the last one), and so is nesting deeper than JsonLimits allows.
std::optional<ContentError> ReadJsonText(std::string_view text, const std::string& fileName,
                                         const std::function<void(const JsonReader&)>& body);
// The error names `path` as given; a missing or unreadable file is an error, and so
// is anything but a regular file (a FIFO, a device) or one past JsonLimits::kMaxBytes.
std::optional<ContentError> ReadJsonFile(const std::filesystem::path& path,
                                         const std::function<void(const JsonReader&)>& body);

template <typename T, JsonParseFn ParseFn>
Result<T> ParseJson(std::string_view text, const std::string& fileName, ParseFn&& parseFn) {
    std::optional<T> value;
    std::optional<ContentError> error = ReadJsonText(
        text, fileName, [&](const JsonReader& root) { value.emplace(std::invoke(parseFn, root)); });
    if (error) {
        return std::move(*error);
    }
    return std::move(*value);
}

template <typename T, JsonParseFn ParseFn>
Result<T> LoadJsonFile(const std::filesystem::path& path, ParseFn&& parseFn) {
    std::optional<T> value;
    std::optional<ContentError> error =
        ReadJsonFile(path, [&](const JsonReader& root) { value.emplace(std::invoke(parseFn, root)); });
    if (error) {
        return std::move(*error);
    }
    return std::move(*value);
}

// For documents that arrive already parsed (remote configuration, a prefab
// embedded in another file); `sourceName` stands in for the file in errors.
template <typename T, JsonParseFn ParseFn>
Result<T> ParseJsonValue(const nlohmann::json& document, const std::string& sourceName, ParseFn&& parseFn) {
    std::optional<T> value;
    std::optional<ContentError> error = JsonReader::Run(
        document, sourceName, [&](const JsonReader& root) { value.emplace(std::invoke(parseFn, root)); });
    if (error) {
        return std::move(*error);
    }
    return std::move(*value);
}

}  // namespace engine
