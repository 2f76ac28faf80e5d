#include "engine/content/ContentReference.hpp"

#include <algorithm>
#include <cctype>
#include <vector>

#include "engine/content/JsonReader.hpp"

namespace engine {

namespace {

// One record's section: where it is read, under the file that reaches it first.
struct Section {
    const FieldSchema* table = nullptr;
    std::vector<std::string> paths;
};

struct File {
    std::string name;
    std::vector<std::string> summaries;
    std::vector<Section> sections;
};

std::string ChildPath(const std::string& base, const FieldSchema::Row& row) {
    const std::string path = JsonReader::KeyPath(base, row.key);
    switch (row.nesting) {
    case FieldSchema::Nesting::List:
        return path + "[]";
    case FieldSchema::Nesting::Map:
        return path + ".<name>";
    default:
        return path;
    }
}

class Collector {
public:
    std::vector<File> files;

    void Add(const ContentReference::Document& document) {
        auto file =
            std::find_if(files.begin(), files.end(), [&](const File& f) { return f.name == document.file; });
        if (file == files.end()) {
            files.push_back(File{document.file, {}, {}});
            file = files.end() - 1;
        }
        if (!document.summary.empty()) file->summaries.push_back(document.summary);
        if (document.table != nullptr)
            Visit(*document.table, document.path, static_cast<std::size_t>(file - files.begin()));
    }

private:
    void Visit(const FieldSchema& table, const std::string& path, std::size_t fileIndex) {
        for (File& file : files) {
            for (Section& section : file.sections) {
                if (section.table != &table) continue;
                if (std::find(section.paths.begin(), section.paths.end(), path) == section.paths.end()) {
                    section.paths.push_back(path);
                }
                return;
            }
        }
        files[fileIndex].sections.push_back(Section{&table, {path}});
        for (const FieldSchema::Row& row : table.Rows()) {
            if (row.nested != nullptr) Visit(*row.nested, ChildPath(path, row), fileIndex);
        }
    }
};

std::string Cell(std::string_view text) {
    std::string cell;
    for (const char c : text) {
        if (c == '|') {
            cell += "\\|";
        } else if (c == '\n') {
            cell += ' ';
        } else {
            cell += c;
        }
    }
    return cell;
}

std::string PathList(const std::vector<std::string>& paths) {
    std::string text;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (i > 0) text += i + 1 == paths.size() ? " and " : ", ";
        text += paths[i].empty() ? "the whole file" : "`" + paths[i] + "`";
    }
    return text;
}

void WriteSection(const Section& section, std::string& out) {
    const FieldSchema& table = *section.table;
    out += "### " + table.Name() + "\n\n";
    out += "Read at " + PathList(section.paths) + ".";
    if (!table.Summary().empty()) out += " " + table.Summary();
    out += "\n\n";
    out += "| key | type | default | range | unit | description |\n";
    out += "| --- | --- | --- | --- | --- | --- |\n";
    for (const FieldSchema::Row& row : table.Rows()) {
        std::string type = row.type;
        if (row.nested != nullptr) {
            type += " ([" + row.nested->Name() + "](#" + ContentReference::Anchor(row.nested->Name()) + "))";
        }
        out += "| `" + Cell(row.key) + "` | " + Cell(type) + " | " + Cell(row.defaultText) + " | " +
               Cell(row.range) + " | " + Cell(row.unit) + " | " + Cell(row.description) + " |\n";
    }
    if (!table.RuleTexts().empty()) {
        out += "\nRules:\n\n";
        for (const std::string& rule : table.RuleTexts()) out += "- " + rule + "\n";
    }
    out += "\n";
}

}  // namespace

std::string ContentReference::Anchor(std::string_view name) {
    // The anchors Markdown viewers give headings: lower case, spaces to hyphens,
    // other punctuation dropped.
    std::string anchor;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) != 0 || c == '-' || c == '_') {
            anchor += static_cast<char>(std::tolower(u));
        } else if (c == ' ') {
            anchor += '-';
        }
    }
    return anchor;
}

std::string ContentReference::Markdown(std::string_view title, std::string_view intro,
                                       std::span<const Document> documents) {
    Collector collector;
    for (const Document& document : documents) collector.Add(document);

    std::string out = "# " + std::string(title) + "\n\n";
    if (!intro.empty()) out += std::string(intro) + "\n\n";
    for (const File& file : collector.files) {
        out += "## " + file.name + "\n\n";
        for (const std::string& summary : file.summaries) out += summary + "\n\n";
        for (const Section& section : file.sections) WriteSection(section, out);
    }
    // One newline at the end of the file, as editors leave it.
    while (out.size() > 1 && out[out.size() - 1] == '\n' && out[out.size() - 2] == '\n') out.pop_back();
    return out;
}

}  // namespace engine
