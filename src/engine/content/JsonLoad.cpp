#include "engine/content/JsonLoad.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <system_error>
#include <type_traits>
#include <vector>

namespace engine {

namespace {

std::string LineColumn(std::string_view text, std::size_t byte) {
    // nlohmann counts bytes from 1 and points at the last character it read.
    const std::size_t offset = std::min(byte > 0 ? byte - 1 : 0, text.size());
    const std::string_view before = text.substr(0, offset);
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t lastNewline = before.rfind('\n');
    const std::size_t lineStart = lastNewline == std::string_view::npos ? 0 : lastNewline + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

// The library's messages start with "[json.exception.parse_error.101] parse
// error at line 3, column 8: "; keep only the part that says what went wrong.
std::string LibraryDetail(const char* what) {
    std::string_view text(what);
    if (const std::size_t bracket = text.find("] "); bracket != std::string_view::npos) {
        text.remove_prefix(bracket + 2);
    }
    if (text.starts_with("parse error")) {
        if (const std::size_t colon = text.find(": "); colon != std::string_view::npos) {
            text.remove_prefix(colon + 2);
        }
    }
    return std::string(text);
}

// Builds the document from the parser's events, as the library's own builder does; notes
// the first object that names a key twice (the library would keep the last value
// silently) and stops where the nesting goes deeper than JsonLimits allows. Paths are put
// together only for those.
class DocumentBuilder {
public:
    using json = nlohmann::json;

    explicit DocumentBuilder(json& root) : root_(root) { frames_.reserve(16); }

    bool null() { return Put(nullptr); }
    bool boolean(bool value) { return Put(value); }
    bool number_integer(json::number_integer_t value) { return Put(value); }
    bool number_unsigned(json::number_unsigned_t value) { return Put(value); }
    bool number_float(json::number_float_t value, const json::string_t& /*text*/) { return Put(value); }
    bool string(json::string_t& value) { return Put(std::move(value)); }
    bool binary(json::binary_t& value) { return Put(json::binary(std::move(value))); }
    bool start_object(std::size_t /*elements*/) { return Open(json::value_t::object); }
    bool start_array(std::size_t /*elements*/) { return Open(json::value_t::array); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(json::string_t& name) {
        Frame& frame = frames_.back();
        if (!duplicatePath && frame.node->contains(name))
            duplicatePath = JsonReader::KeyPath(PathHere(), name);
        frame.key = std::move(name);
        return true;
    }
    template <class Exception>
    bool parse_error(std::size_t /*position*/, const std::string& /*lastToken*/, const Exception& error) {
        if constexpr (std::is_same_v<Exception, nlohmann::json::parse_error>) {
            byte = error.byte;
            isSyntax = true;
        }
        failure = error.what();
        return false;
    }

    std::optional<std::string> duplicatePath;
    std::optional<std::string> tooDeepPath;
    std::optional<std::string> failure;  // the library's message
    bool isSyntax = false;               // a parse error, with a position
    std::size_t byte = 0;

private:
    struct Frame {
        json* node;
        std::string key;  // of the member being read, in an object
    };

    json* Place(json&& value) {
        if (frames_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Frame& frame = frames_.back();
        if (frame.node->is_array()) {
            frame.node->push_back(std::move(value));
            return &frame.node->back();
        }
        json& member = (*frame.node)[frame.key];
        member = std::move(value);
        return &member;
    }
    bool Put(json&& value) {
        Place(std::move(value));
        return true;
    }
    bool Open(json::value_t type) {
        if (static_cast<int>(frames_.size()) >= JsonLimits::kMaxDepth) {
            tooDeepPath = ChildPath();
            return false;
        }
        frames_.push_back({Place(json(type)), {}});
        return true;
    }
    bool Close() {
        frames_.pop_back();
        return true;
    }
    // The path of the innermost open container.
    std::string PathHere() const {
        std::string path;
        for (std::size_t i = 1; i < frames_.size(); ++i) {
            const Frame& parent = frames_[i - 1];
            path = parent.node->is_array() ? JsonReader::IndexPath(path, parent.node->size() - 1)
                                           : JsonReader::KeyPath(path, parent.key);
        }
        return path;
    }

    // The path of the value about to be placed in the innermost open container.
    std::string ChildPath() const {
        if (frames_.empty()) return "";
        const Frame& parent = frames_.back();
        return parent.node->is_array() ? JsonReader::IndexPath(PathHere(), parent.node->size())
                                       : JsonReader::KeyPath(PathHere(), parent.key);
    }

    json& root_;
    std::vector<Frame> frames_;
};

}  // namespace

std::optional<ContentError> ReadJsonText(std::string_view text, const std::string& fileName,
                                         const std::function<void(const JsonReader&)>& body) {
    if (text.size() > JsonLimits::kMaxBytes) {
        return ContentError{fileName, "",
                            "is " + std::to_string(text.size()) + " bytes, more than the " +
                                std::to_string(JsonLimits::kMaxBytes >> 20) + " MiB a content file may have"};
    }
    nlohmann::json document;
    DocumentBuilder builder(document);
    try {
        nlohmann::json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json,
                                  /*strict=*/true, /*ignore_comments=*/false);
    } catch (const std::exception& e) {
        return ContentError{fileName, "", std::string("cannot parse: ") + e.what()};
    }
    if (builder.tooDeepPath) {
        return ContentError{fileName, *builder.tooDeepPath,
                            "nested more than " + std::to_string(JsonLimits::kMaxDepth) + " levels deep"};
    }
    if (builder.failure) {
        if (builder.isSyntax) {
            return ContentError{fileName, "",
                                "invalid JSON at " + LineColumn(text, builder.byte) + ": " +
                                    LibraryDetail(builder.failure->c_str())};
        }
        // Number overflow and bad UTF-8 come as other kinds of error, without a position.
        return ContentError{fileName, "", "invalid JSON: " + LibraryDetail(builder.failure->c_str())};
    }
    if (builder.duplicatePath) {
        return ContentError{fileName, *builder.duplicatePath, "key appears more than once in its object"};
    }
    return JsonReader::Run(document, fileName, body);
}

std::optional<ContentError> ReadJsonFile(const std::filesystem::path& path,
                                         const std::function<void(const JsonReader&)>& body) {
    const std::string fileName = path.string();
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) {
        return ContentError{fileName, "", "file not found"};
    }
    if (std::filesystem::is_directory(status)) {
        return ContentError{fileName, "", "is a directory, not a file"};
    }
    // Without O_NONBLOCK, opening a FIFO would wait for a writer forever; what was
    // opened is checked again, so a file swapped after the look above is caught too.
    const int fd = open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return ContentError{fileName, "", std::string("cannot open file: ") + std::strerror(errno)};
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return ContentError{fileName, "",
                            "is not a regular file (a device, a FIFO or a socket cannot be content)"};
    }
    if (static_cast<std::uintmax_t>(info.st_size) > JsonLimits::kMaxBytes) {
        close(fd);
        return ContentError{fileName, "",
                            "is " + std::to_string(info.st_size) + " bytes, more than the " +
                                std::to_string(JsonLimits::kMaxBytes >> 20) + " MiB a content file may have"};
    }
    std::string text;
    text.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    std::string readError;
    while (done < text.size()) {
        const ssize_t n = read(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            readError = std::string("cannot read file: ") + std::strerror(errno);
            break;
        }
        if (n == 0) break;  // shrank while being read: parse what is there
        done += static_cast<std::size_t>(n);
    }
    close(fd);
    if (!readError.empty()) {
        return ContentError{fileName, "", readError};
    }
    text.resize(done);
    return ReadJsonText(text, fileName, body);
}

}  // namespace engine
