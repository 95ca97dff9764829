// Reads the app text table (see the header of app_texts.tsv) and writes a C++
// source with the dictionaries as constant arrays of UTF-16 literals.
//
//   quorvinel_texts_gen <table.tsv> <output.cpp>
//
// Any malformed line stops the build with "file:line: reason", so a broken
// table never turns into silently missing texts.

#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Entry {
    std::string key, ru, uk, en;
};

struct Failure {
    std::string message;
};

constexpr std::array<const char*, 6> kDictionaryNames = {"1", "2", "3", "4", "5", "keyed"};

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::string current;
    for (char c : line) {
        if (c == '\t') {
            fields.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    fields.push_back(current);
    return fields;
}

std::string unescape(const std::string& field) {
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (static_cast<unsigned char>(c) < 0x20) throw Failure{"raw control character in a field"};
        if (c != '\\') {
            out += c;
            continue;
        }
        if (i + 1 == field.size()) throw Failure{"backslash at the end of a field"};
        switch (field[++i]) {
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case '\\': out += '\\'; break;
        default: throw Failure{std::string("unknown escape \\") + field[i]};
        }
    }
    return out;
}

// The compiler reads the generated source as UTF-8; reject anything else here
// with a line number rather than there with none.
void checkUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        size_t extra = 0;
        unsigned cp = 0;
        if (b < 0x80) {
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1;
            cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            cp = b & 0x07;
        } else {
            throw Failure{"invalid UTF-8"};
        }
        if (i + extra >= s.size()) throw Failure{"truncated UTF-8"};
        for (size_t k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) throw Failure{"invalid UTF-8"};
            cp = (cp << 6) | (c & 0x3F);
        }
        const unsigned minimum[] = {0, 0x80, 0x800, 0x10000};
        if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            throw Failure{"invalid UTF-8"};
        i += extra + 1;
    }
}

// UTF-16 code units of valid UTF-8 text.
size_t utf16Length(const std::string& s) {
    size_t units = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if ((c & 0xC0) == 0x80) continue;  // a continuation byte
        units += c >= 0xF0 ? 2 : 1;
    }
    return units;
}

// A view with its length spelled out: the compiler need not scan the
// literal for its end, which over thousands of rows hits the constant
// evaluation limit.
std::string literal(const std::string& s) {
    std::string out = "QStringView(u\"";
    for (char c : s) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    out += "\", " + std::to_string(utf16Length(s)) + ")";
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: quorvinel_texts_gen <table.tsv> <output.cpp>\n";
        return 2;
    }
    const std::string inputPath = argv[1];
    std::ifstream input(inputPath, std::ios::binary);
    if (!input) {
        std::cerr << inputPath << ": cannot open\n";
        return 1;
    }

    std::map<std::string, std::vector<Entry>> dictionaries;
    std::map<std::string, std::set<std::string>> keysSeen;
    std::string line;
    int lineNumber = 0;
    while (std::getline(input, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        try {
            checkUtf8(line);
            const auto fields = splitTabs(line);
            if (fields.size() != 5)
                throw Failure{"expected 5 tab-separated fields, found " + std::to_string(fields.size())};
            bool known = false;
            for (const char* name : kDictionaryNames) known = known || fields[0] == name;
            if (!known) throw Failure{"unknown dictionary \"" + fields[0] + "\""};
            Entry entry{unescape(fields[1]), unescape(fields[2]), unescape(fields[3]), unescape(fields[4])};
            if (entry.key.empty() || entry.ru.empty() || entry.uk.empty() || entry.en.empty())
                throw Failure{"empty field"};
            if (!keysSeen[fields[0]].insert(entry.key).second)
                throw Failure{"key repeated within dictionary " + fields[0] + ": " + entry.key};
            dictionaries[fields[0]].push_back(std::move(entry));
        } catch (const Failure& failure) {
            std::cerr << inputPath << ":" << lineNumber << ": " << failure.message << "\n";
            return 1;
        }
    }
    for (const char* name : kDictionaryNames) {
        if (dictionaries[name].empty()) {
            std::cerr << inputPath << ": dictionary " << name << " has no entries\n";
            return 1;
        }
    }

    std::ostringstream out;
    out << "// Generated from app_texts.tsv by quorvinel_texts_gen. Do not edit.\n"
        << "#include \"core/texts/text_data.h\"\n\n"
        << "namespace quorvinel::text_data {\nnamespace {\n\n";
    auto writeArray = [&](const std::string& name, const std::vector<Entry>& entries) {
        out << "constexpr TextEntry " << name << "[] = {\n";
        for (const auto& e : entries)
            out << "    {" << literal(e.key) << ", " << literal(e.ru) << ", " << literal(e.uk) << ", "
                << literal(e.en) << "},\n";
        out << "};\n\n";
    };
    for (int i = 1; i <= 5; ++i) writeArray("kDictionary" + std::to_string(i), dictionaries[std::to_string(i)]);
    writeArray("kKeyed", dictionaries["keyed"]);
    out << "}  // namespace\n\n"
        << "const std::array<std::span<const TextEntry>, 5> textDictionaries = {\n"
        << "    std::span<const TextEntry>(kDictionary1), std::span<const TextEntry>(kDictionary2),\n"
        << "    std::span<const TextEntry>(kDictionary3), std::span<const TextEntry>(kDictionary4),\n"
        << "    std::span<const TextEntry>(kDictionary5)};\n\n"
        << "const std::span<const TextEntry> keyedTexts(kKeyed);\n\n"
        << "}  // namespace quorvinel::text_data\n";

    const std::string outputPath = argv[2];
    std::ofstream output(outputPath, std::ios::binary | std::ios::trunc);
    output << out.str();
    output.close();
    if (!output) {
        std::cerr << outputPath << ": cannot write\n";
        return 1;
    }
    return 0;
}
