#pragma once

// The program's command line and the names of its single-instance protocol:
// plain C++, shared by the Linux and the Windows entry.

#include <string>
#include <string_view>
#include <vector>

namespace quorvinel::runner {

inline constexpr std::string_view kParallelInstanceSwitch = "--quorvinel-test-allow-parallel-instance";
inline constexpr std::string_view kSingleInstanceName = "Quorvinel_SingleInstance_Mutex_v1";
inline constexpr std::string_view kShowExistingInstanceMessage = "Quorvinel_SHOW_EXISTING_INSTANCE_v1";

// An argument as switches are compared: every whitespace character (space,
// tab, line feed, vertical tab, form feed, carriage return) removed wherever
// it stands, ASCII letters lower-cased, other bytes kept.
std::string NormalizeSwitchArgument(std::string_view argument);

// True when some argument, normalised, equals `switchText` byte for byte.
bool HasSwitch(const std::vector<std::string>& arguments, std::string_view switchText);

// "--background", "/background", "--hidden" or "/hidden".
bool HasStartHiddenSwitch(const std::vector<std::string>& arguments);

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);

// The arguments after the program's name, in their order; one that is not
// valid UTF-8 becomes an empty text (it then matches no switch).
std::vector<std::string> ArgumentsFromArgv(int argc, const char* const* argv);

}  // namespace quorvinel::runner
