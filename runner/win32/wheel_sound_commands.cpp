#include "wheel_sound_commands.h"

#include <algorithm>
#include <cmath>

namespace quorvinel::runner::win32 {
namespace {

std::u16string ascii(std::string_view text) { return std::u16string(text.begin(), text.end()); }

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::u16string MciOpenCommand(const std::u16string& path) {
    return u"open \"" + path + u"\" type mpegvideo alias " + kResultAlias;
}

std::u16string MciVolumeCommand(int level) {
    return std::u16string(u"setaudio ") + kResultAlias + u" volume to " + ascii(std::to_string(level));
}

std::u16string MciPlayCommand() { return std::u16string(u"play ") + kResultAlias + u" from 0"; }
std::u16string MciStopCommand() { return std::u16string(u"stop ") + kResultAlias; }
std::u16string MciCloseCommand() { return std::u16string(u"close ") + kResultAlias; }

int ResultVolumeLevel(double volume) {
    const double clamped = std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : 0.78;
    return int(clamped * 1000);
}

std::string MciErrorText(std::uint32_t code, std::u16string_view systemText) {
    systemText = systemText.substr(0, std::min<std::size_t>(systemText.size(), 256));
    if (const std::size_t nul = systemText.find(u'\0'); nul != std::u16string_view::npos) {
        systemText = systemText.substr(0, nul);
    }
    if (systemText.empty()) return "Windows MCI error " + std::to_string(code);
    return FromUtf16(systemText);
}

std::optional<std::u16string> ToUtf16(std::string_view utf8) {
    if (utf8.empty()) return std::nullopt;
    std::u16string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        char32_t c;
        std::size_t length;
        char32_t minimum;
        if (lead < 0x80) {
            c = lead;
            length = 1;
            minimum = 0;
        } else if ((lead & 0xE0) == 0xC0) {
            c = lead & 0x1F;
            length = 2;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            c = lead & 0x0F;
            length = 3;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            c = lead & 0x07;
            length = 4;
            minimum = 0x10000;
        } else {
            return std::nullopt;
        }
        if (i + length > utf8.size()) return std::nullopt;
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            c = (c << 6) | (next & 0x3F);
        }
        if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || c == 0) return std::nullopt;
        if (c >= 0x10000) {
            c -= 0x10000;
            out += char16_t(0xD800 + (c >> 10));
            out += char16_t(0xDC00 + (c & 0x3FF));
        } else {
            out += char16_t(c);
        }
        i += length;
    }
    return out;
}

std::string FromUtf16(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        appendUtf8(out, c);
    }
    return out;
}

}  // namespace quorvinel::runner::win32
