#pragma once

// The Windows side of the runner's window and single instance, written
// against Win32 only (no Qt): compiled on Windows builds, and by the Linux
// CI with MinGW to keep it building.

#ifdef _WIN32

#include <windows.h>

#include <string>
#include <vector>

namespace quorvinel::runner::win32 {

// The runner's window class: registration and the search for a running
// instance use this one name.
inline constexpr wchar_t kWindowClassName[] = L"QUORVINEL_RUNNER_WINDOW";
inline constexpr wchar_t kWindowTitle[] = L"Quorvinel";

// Strict UTF-8 of a wide text; an unpaired surrogate or a failed
// conversion gives an empty text.
std::string ToUtf8(const wchar_t* text);
// The process's command line split by the shell's rules, without the
// program's name; empty when it cannot be split.
std::vector<std::string> ReadCommandLineArguments();

// The registered "Quorvinel_SHOW_EXISTING_INSTANCE_v1" message, registered
// once per process; 0 when registration failed.
UINT ShowExistingInstanceMessageId();
// A top-level window of the runner's class titled "Quorvinel".
HWND FindExistingInstanceWindow();

// Keeps a normal window inside its monitor's work area (maximised and
// minimised windows, and failing reads, change nothing).
void ClampWindowToWorkArea(HWND window);
// Listed in the taskbar again, restored or shown, clamped, brought to the
// top of the z-order and to the foreground.
void RaiseHostWindow(HWND window);
// Dark title bar when the user's app mode is dark ("AppsUseLightTheme" 0).
void ApplyTitleBarTheme(HWND window);

// The single-instance step of the start. Returns true when this start ends
// here (handed over to a running instance, exit code 0); otherwise the
// program goes on, holding `mutex` when it created it (null when creating
// it failed or the parallel switch was given).
bool HandOverToRunningInstance(const std::vector<std::string>& arguments, HANDLE& mutex);
// Releases and closes the mutex when held.
void ReleaseSingleInstanceMutex(HANDLE& mutex);

}  // namespace quorvinel::runner::win32

#endif  // _WIN32
