// The Windows entry as far as this build carries it: the command line, the
// single instance and the hand-over. The MinGW check links it with the
// system libraries the runner uses, so the Win32 layer keeps building.

#ifdef _WIN32

#include "win32_host.h"
#include "wheel_sound_win32.h"

#include <objbase.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    using namespace quorvinel::runner::win32;
    const std::vector<std::string> arguments = ReadCommandLineArguments();
    HANDLE mutex = nullptr;
    if (HandOverToRunningInstance(arguments, mutex)) return 0;
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent()) AllocConsole();
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // The engine host window is not part of this build: nothing to run but
    // the wheel's sounds, made and let go.
    {
        Win32WheelSound sounds;
        sounds.StopTicks();
    }
    CoUninitialize();
    ReleaseSingleInstanceMutex(mutex);
    return 0;
}

#endif  // _WIN32
