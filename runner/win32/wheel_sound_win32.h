#pragma once

// The Windows outputs of the wheel sounds, against Win32 only: the tick on
// the wave output device (one prepared header over its PCM), the tick from
// memory through the system sound player when the device is not there or
// fails, and the result sounds through MCI under one alias.

#ifdef _WIN32

#include <windows.h>

#include <mmsystem.h>

#include <mutex>
#include <string>
#include <vector>

namespace quorvinel::runner::win32 {

struct TickWaveShape {
    WORD channels = 0;
    DWORD sampleRate = 0;
    DWORD bytesPerSecond = 0;
    WORD blockAlign = 0;
};

class Win32WheelSound {
public:
    Win32WheelSound() = default;
    ~Win32WheelSound();
    Win32WheelSound(const Win32WheelSound&) = delete;
    Win32WheelSound& operator=(const Win32WheelSound&) = delete;

    // Keeps the file for the memory fallback and opens the device mapper
    // with the tick's format; false when no device took it (not an error).
    bool PrepareTick(const std::vector<char>& file, const TickWaveShape& shape, const std::vector<char>& pcm);
    bool TickQueued();
    // One header write; false (and the device closed) when it fails.
    bool StartTickOnDevice();
    // The file from memory, asynchronously, never stopping a sound that plays.
    bool StartTickFromMemory();
    bool HasPreparedTick();
    // Ends a tick on the device and one from memory.
    void StopTicks();
    // Resets, unprepares and closes the device; false when a step failed.
    bool CloseTickDevice();

    // Empty when the result sound plays; else the MCI failure as UTF-8.
    std::string PlayResult(const std::wstring& path, double volume);
    void CloseResultAlias();

private:
    bool CloseTickDeviceLocked();
    void CloseResultAliasLocked();

    std::mutex lock_;
    std::vector<char> tickFile_;
    std::vector<char> tickPcm_;
    HWAVEOUT tickDevice_ = nullptr;
    WAVEHDR tickHeader_{};
    bool tickHeaderPrepared_ = false;
};

}  // namespace quorvinel::runner::win32

#endif  // _WIN32
