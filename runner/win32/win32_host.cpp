#include "win32_host.h"

#ifdef _WIN32

#include "command_line.h"
#include "work_area_clamp.h"

#include <dwmapi.h>
#include <shellapi.h>

namespace quorvinel::runner::win32 {
namespace {

constexpr DWORD kUseImmersiveDarkMode = 20;  // DWMWA_USE_IMMERSIVE_DARK_MODE
constexpr int kSearchTries = 20;
constexpr DWORD kSearchIntervalMs = 50;

std::wstring widen(std::string_view text) {
    if (text.empty()) return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(size_t(length > 0 ? length : 0), L'\0');
    if (length > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), length);
    return wide;
}

void PostShowMessage(HWND window) {
    const UINT message = ShowExistingInstanceMessageId();
    if (message != 0) PostMessageW(window, message, 0, 0);
}

}  // namespace

std::string ToUtf8(const wchar_t* text) {
    if (!text) return {};
    const int length = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1) return {};
    std::string utf8(size_t(length), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, utf8.data(), length, nullptr, nullptr) == 0)
        return {};
    utf8.resize(size_t(length - 1));  // the terminating zero
    return utf8;
}

std::vector<std::string> ReadCommandLineArguments() {
    int count = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!argv) return {};
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(ToUtf8(argv[i]));
    LocalFree(argv);
    return arguments;
}

UINT ShowExistingInstanceMessageId() {
    static const UINT id = RegisterWindowMessageW(widen(kShowExistingInstanceMessage).c_str());
    return id;
}

HWND FindExistingInstanceWindow() { return FindWindowW(kWindowClassName, kWindowTitle); }

void ClampWindowToWorkArea(HWND window) {
    if (!window || IsZoomed(window) || IsIconic(window)) return;
    RECT frame{};
    if (!GetWindowRect(window, &frame)) return;
    HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!monitor || !GetMonitorInfoW(monitor, &info)) return;
    const ScreenRect current{int(frame.left), int(frame.top), int(frame.right), int(frame.bottom)};
    const ScreenRect area{int(info.rcWork.left), int(info.rcWork.top), int(info.rcWork.right), int(info.rcWork.bottom)};
    const std::optional<ScreenRect> clamped = ClampToWorkArea(current, area);
    if (!clamped) return;
    SetWindowPos(window, nullptr, clamped->left, clamped->top, clamped->right - clamped->left,
                 clamped->bottom - clamped->top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

void RaiseHostWindow(HWND window) {
    if (!window) return;
    LONG_PTR style = GetWindowLongPtrW(window, GWL_EXSTYLE);
    style = (style & ~LONG_PTR(WS_EX_TOOLWINDOW)) | WS_EX_APPWINDOW;
    SetWindowLongPtrW(window, GWL_EXSTYLE, style);
    ShowWindow(window, IsIconic(window) ? SW_RESTORE : SW_SHOW);
    ClampWindowToWorkArea(window);
    const UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED | SWP_SHOWWINDOW;
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, flags);
    SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, flags);
    SetForegroundWindow(window);
}

void ApplyTitleBarTheme(HWND window) {
    DWORD light = 1;
    DWORD size = sizeof(light);
    const LSTATUS read = RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                                      L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &light, &size);
    if (read != ERROR_SUCCESS) return;
    const BOOL dark = light == 0 ? TRUE : FALSE;
    DwmSetWindowAttribute(window, kUseImmersiveDarkMode, &dark, sizeof(dark));
}

bool HandOverToRunningInstance(const std::vector<std::string>& arguments, HANDLE& mutex) {
    mutex = nullptr;
    const bool startHidden = HasStartHiddenSwitch(arguments);
    if (HasSwitch(arguments, kParallelInstanceSwitch)) return false;
    const std::wstring name = L"Local\\" + widen(kSingleInstanceName);
    mutex = CreateMutexW(nullptr, TRUE, name.c_str());
    if (mutex && GetLastError() == ERROR_ALREADY_EXISTS) {
        if (!startHidden) {
            HWND found = nullptr;
            for (int attempt = 0; attempt < kSearchTries && !found; ++attempt) {
                found = FindExistingInstanceWindow();
                if (!found) Sleep(kSearchIntervalMs);
            }
            if (found) {
                RaiseHostWindow(found);
                PostShowMessage(found);
            } else {
                PostShowMessage(HWND_BROADCAST);
            }
        }
        // Not owned: closed, not released.
        CloseHandle(mutex);
        mutex = nullptr;
        return true;
    }
    // A running instance without the mutex (an earlier release) still takes over.
    if (HWND found = FindExistingInstanceWindow()) {
        if (!startHidden) {
            RaiseHostWindow(found);
            PostShowMessage(found);
        }
        ReleaseSingleInstanceMutex(mutex);
        return true;
    }
    return false;
}

void ReleaseSingleInstanceMutex(HANDLE& mutex) {
    if (!mutex) return;
    ReleaseMutex(mutex);
    CloseHandle(mutex);
    mutex = nullptr;
}

}  // namespace quorvinel::runner::win32

#endif  // _WIN32
