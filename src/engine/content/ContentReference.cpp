/*
 * Builds a Markdown reference from field tables in two steps. A Collector first walks each
 * document's table and the tables nested in it, sorting them into files and sections; WriteSection
 * then prints the sections in the order they were found. Collecting has to finish before printing
 * starts, because a later document can add a use to a section that already sits under an earlier
 * file. Tables are told apart by address and the collected data points into them, so they must
 * stay alive until Markdown returns.
 */
#include "engine/content/ContentReference.hpp"

#include <algorithm>
#include <cctype>
#include <vector>

namespace engine {

namespace {

// Where a record is read: at a path of a document, or under a key of another record.
struct Use {
    std::string path;                     // for a document's own table; "" is the whole file
    const FieldSchema* parent = nullptr;  // else the record holding the key
    const FieldSchema::Row* row = nullptr;

    friend bool operator==(const Use&, const Use&) = default;
};

// One record's section, under the file that reaches it first.
struct Section {
    const FieldSchema* table = nullptr;
    std::vector<Use> uses;
};

// Documents that share a file name are merged here, so a file read in several parts can carry
// several summaries.
struct File {
    std::string name;
    std::vector<std::string> summaries;
    std::vector<Section> sections;
};

class Collector {
public:
    std::vector<File> files;

    void Add(const ContentReference::Document& document) {
        auto file =
            std::find_if(files.begin(), files.end(), [&](const File& f) { return f.name == document.file; });
        if (file == files.end()) {
            files.push_back(File{document.file, {}, {}});
            // The push_back may have reallocated the vector, so the iterator is taken again.
            file = files.end() - 1;
        }
        if (!document.summary.empty()) file->summaries.push_back(document.summary);
        if (document.table != nullptr) {
            Visit(*document.table, Use{document.path}, static_cast<std::size_t>(file - files.begin()));
        }
    }

private:
    // Walks depth first. A table that already has a section, under whichever file, only gains a
    // use and is not descended into again, so shared records print once and tables that nest each
    // other cannot recurse forever.
    void Visit(const FieldSchema& table, const Use& use, std::size_t fileIndex) {
        for (File& file : files) {
            for (Section& section : file.sections) {
                if (section.table != &table) continue;
                // Adding the same document twice must not list its path twice.
                if (std::find(section.uses.begin(), section.uses.end(), use) == section.uses.end()) {
                    section.uses.push_back(use);
                }
                return;
            }
        }
        // The section is stored before its rows are followed, so a table that nests itself finds
        // it and stops there.
        files[fileIndex].sections.push_back(Section{&table, {use}});
        for (const FieldSchema::Row& row : table.Rows()) {
            if (row.nested != nullptr) Visit(*row.nested, Use{"", &table, &row}, fileIndex);
        }
    }
};

std::string Link(const FieldSchema& table) {
    return "[" + table.Name() + "](#" + ContentReference::Anchor(table.Name()) + ")";
}

// A List row "waves" of a table named LevelTuning gives "`waves[]` in
// [LevelTuning](#leveltuning)"; a Map row gives "waves.<name>", and the other kinds leave the key
// bare.
std::string UseText(const Use& use) {
    if (use.parent == nullptr) return use.path.empty() ? "the whole file" : "`" + use.path + "`";
    std::string key = use.row->key;
    switch (use.row->nesting) {
    case FieldSchema::Nesting::List:
        key += "[]";
        break;
    case FieldSchema::Nesting::Map:
        key += ".<name>";
        break;
    default:
        break;
    }
    return "`" + key + "` in " + Link(*use.parent);
}

// Keeps text inside one table cell: a bare pipe would start a new column and a line break would
// end the row.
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

std::string UseList(const std::vector<Use>& uses) {
    std::string text;
    for (std::size_t i = 0; i < uses.size(); ++i) {
        // Only the last use is joined with "and": three uses read "a, b and c".
        if (i > 0) text += i + 1 == uses.size() ? " and " : ", ";
        text += UseText(uses[i]);
    }
    return text;
}

void WriteSection(const Section& section, std::string& out) {
    const FieldSchema& table = *section.table;
    out += "### " + table.Name() + "\n\n";
    out += "Read at " + UseList(section.uses) + ".";
    if (!table.Summary().empty()) out += " " + table.Summary();
    out += "\n\n";
    out += "| key | type | default | range | unit | description |\n";
    out += "| --- | --- | --- | --- | --- | --- |\n";
    for (const FieldSchema::Row& row : table.Rows()) {
        std::string type = row.type;
        // The link resolves because Visit gives every nested table a section of its own.
        if (row.nested != nullptr) type += " (" + Link(*row.nested) + ")";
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
        // std::isalnum and std::tolower are undefined for negative values, which a plain char can
        // hold. "Level Tuning (v2)" becomes "level-tuning-v2".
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
