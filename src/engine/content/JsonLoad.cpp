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
#include <unordered_set>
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

// Thrown out of the parse to stop it at once; caught in ReadJsonText.
struct TooDeep {
    std::string path;
};

// Watches the parse for an object that names the same key twice, and stops it
// where the nesting goes deeper than JsonLimits allows. Paths are built only for
// containers, which content files have few enough of.
class DuplicateKeyFinder {
public:
    bool OnEvent(nlohmann::json::parse_event_t event, const nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        switch (event) {
        case Event::object_start:
        case Event::array_start:
            if (static_cast<int>(frames.size()) >= JsonLimits::kMaxDepth) throw TooDeep{NextChildPath()};
            frames.push_back(Frame{event == Event::object_start, {}, 0, "", NextChildPath()});
            break;
        case Event::object_end:
        case Event::array_end:
            frames.pop_back();
            break;
        case Event::key: {
            Frame& frame = frames.back();
            frame.pendingKey = parsed.get<std::string>();
            if (!frame.keys.insert(frame.pendingKey).second && !duplicatePath) {
                duplicatePath = JsonReader::KeyPath(frame.path, frame.pendingKey);
            }
            break;
        }
        case Event::value:
            if (!frames.empty() && !frames.back().isObject) {
                ++frames.back().nextIndex;
            }
            break;
        }
        return true;
    }

    std::optional<std::string> duplicatePath;

private:
    struct Frame {
        bool isObject;
        std::unordered_set<std::string> keys;
        std::size_t nextIndex;
        std::string pendingKey;
        std::string path;
    };

    std::string NextChildPath() {
        if (frames.empty()) {
            return "";
        }
        Frame& parent = frames.back();
        if (parent.isObject) {
            return JsonReader::KeyPath(parent.path, parent.pendingKey);
        }
        return JsonReader::IndexPath(parent.path, parent.nextIndex++);
    }

    std::vector<Frame> frames;
};

}  // namespace

std::optional<ContentError> ReadJsonText(std::string_view text, const std::string& fileName,
                                         const std::function<void(const JsonReader&)>& body) {
    if (text.size() > JsonLimits::kMaxBytes) {
        return ContentError{fileName, "",
                            "is " + std::to_string(text.size()) + " bytes, more than the " +
                                std::to_string(JsonLimits::kMaxBytes >> 20) + " MiB a content file may have"};
    }
    DuplicateKeyFinder duplicates;
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(
            text.begin(), text.end(),
            [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
                return duplicates.OnEvent(event, parsed);
            },
            /*allow_exceptions=*/true, /*ignore_comments=*/false);
    } catch (const TooDeep& e) {
        return ContentError{fileName, e.path,
                            "nested more than " + std::to_string(JsonLimits::kMaxDepth) + " levels deep"};
    } catch (const nlohmann::json::parse_error& e) {
        return ContentError{fileName, "",
                            "invalid JSON at " + LineColumn(text, e.byte) + ": " + LibraryDetail(e.what())};
    } catch (const nlohmann::json::exception& e) {
        // Number overflow and bad UTF-8 come as other exception kinds, without a position.
        return ContentError{fileName, "", "invalid JSON: " + LibraryDetail(e.what())};
    } catch (const std::exception& e) {
        return ContentError{fileName, "", std::string("cannot parse: ") + e.what()};
    }
    if (duplicates.duplicatePath) {
        return ContentError{fileName, *duplicates.duplicatePath, "key appears more than once in its object"};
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
