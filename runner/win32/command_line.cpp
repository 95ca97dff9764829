#include "command_line.h"

namespace quorvinel::runner {

std::string NormalizeSwitchArgument(std::string_view argument) {
    std::string normalized;
    normalized.reserve(argument.size());
    for (const char c : argument) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r') continue;
        normalized.push_back(c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
    }
    return normalized;
}

bool HasSwitch(const std::vector<std::string>& arguments, std::string_view switchText) {
    for (const std::string& argument : arguments) {
        if (NormalizeSwitchArgument(argument) == switchText) return true;
    }
    return false;
}

bool HasStartHiddenSwitch(const std::vector<std::string>& arguments) {
    for (const std::string_view hidden : {"--background", "/background", "--hidden", "/hidden"}) {
        if (HasSwitch(arguments, hidden)) return true;
    }
    return false;
}

bool IsValidUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned char lead = *p;
        int length = 0;
        unsigned int min = 0;
        unsigned int code = 0;
        if (lead < 0x80) {
            ++p;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, min = 0x80, code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, min = 0x800, code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, min = 0x10000, code = lead & 0x07;
        } else {
            return false;
        }
        if (end - p < length) return false;
        for (int i = 1; i < length; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            code = (code << 6) | (p[i] & 0x3F);
        }
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        p += length;
    }
    return true;
}

std::vector<std::string> ArgumentsFromArgv(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc && argv; ++i) {
        const std::string_view argument = argv[i] ? std::string_view(argv[i]) : std::string_view();
        arguments.emplace_back(IsValidUtf8(argument) ? std::string(argument) : std::string());
    }
    return arguments;
}

}  // namespace quorvinel::runner
