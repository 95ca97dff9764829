#pragma once

// The texts the Windows wheel sound player sends to MCI and the conversions
// around them; plain functions without Win32, so they are checked on every
// platform.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvinel::runner::win32 {

// At most one result sound is open under this alias.
inline constexpr char16_t kResultAlias[] = u"quorvinel_daily_wheel_result";

// open "<path>" type mpegvideo alias quorvinel_daily_wheel_result
std::u16string MciOpenCommand(const std::u16string& path);
// setaudio quorvinel_daily_wheel_result volume to <level>
std::u16string MciVolumeCommand(int level);
std::u16string MciPlayCommand();
std::u16string MciStopCommand();
std::u16string MciCloseCommand();

// A finite volume clamped to 0..1 (else 0.78), times 1000, truncated.
int ResultVolumeLevel(double volume);

// The system's text for an MCI error as UTF-8 (its first 256 characters,
// up to a NUL); "Windows MCI error <code>" when it has none.
std::string MciErrorText(std::uint32_t code, std::u16string_view systemText);

// Strict UTF-8 to UTF-16: none for invalid UTF-8 (overlong forms,
// surrogates, values past U+10FFFF, cut sequences), an empty text or a NUL.
std::optional<std::u16string> ToUtf16(std::string_view utf8);
// UTF-16 to UTF-8; unpaired surrogates become U+FFFD.
std::string FromUtf16(std::u16string_view text);

}  // namespace quorvinel::runner::win32
