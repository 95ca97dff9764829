#include "wheel_sound_win32.h"

#ifdef _WIN32

#include "wheel_sound_commands.h"

namespace quorvinel::runner::win32 {
namespace {

const wchar_t* wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

// Sent as text, without a return buffer or a notification window.
MCIERROR send(const std::u16string& command) { return mciSendStringW(wide(command), nullptr, 0, nullptr); }

std::string errorText(MCIERROR code) {
    wchar_t buffer[256] = {};
    std::u16string text;
    if (mciGetErrorStringW(code, buffer, 256)) {
        text.assign(reinterpret_cast<const char16_t*>(buffer));
    }
    return MciErrorText(static_cast<std::uint32_t>(code), text);
}

}  // namespace

Win32WheelSound::~Win32WheelSound() {
    StopTicks();
    CloseResultAlias();
    CloseTickDevice();
}

bool Win32WheelSound::PrepareTick(const std::vector<char>& file, const TickWaveShape& shape,
                                  const std::vector<char>& pcm) {
    std::lock_guard<std::mutex> guard(lock_);
    tickFile_ = file;
    CloseTickDeviceLocked();
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = shape.channels;
    format.nSamplesPerSec = shape.sampleRate;
    format.nAvgBytesPerSec = shape.bytesPerSecond;
    format.nBlockAlign = shape.blockAlign;
    format.wBitsPerSample = 16;
    format.cbSize = 0;
    HWAVEOUT device = nullptr;
    if (waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) return false;
    tickDevice_ = device;
    tickPcm_ = pcm;
    tickHeader_ = WAVEHDR{};
    tickHeader_.lpData = tickPcm_.data();
    tickHeader_.dwBufferLength = static_cast<DWORD>(tickPcm_.size());
    if (waveOutPrepareHeader(tickDevice_, &tickHeader_, sizeof(tickHeader_)) != MMSYSERR_NOERROR) {
        CloseTickDeviceLocked();
        return false;
    }
    tickHeaderPrepared_ = true;
    return true;
}

bool Win32WheelSound::HasPreparedTick() {
    std::lock_guard<std::mutex> guard(lock_);
    return tickDevice_ && tickHeaderPrepared_;
}

bool Win32WheelSound::TickQueued() {
    std::lock_guard<std::mutex> guard(lock_);
    return tickDevice_ && tickHeaderPrepared_ && (tickHeader_.dwFlags & WHDR_INQUEUE) != 0;
}

bool Win32WheelSound::StartTickOnDevice() {
    std::lock_guard<std::mutex> guard(lock_);
    if (!tickDevice_ || !tickHeaderPrepared_) return false;
    tickHeader_.dwBytesRecorded = 0;
    tickHeader_.dwFlags &= ~static_cast<DWORD>(WHDR_DONE);
    if (waveOutWrite(tickDevice_, &tickHeader_, sizeof(tickHeader_)) == MMSYSERR_NOERROR) return true;
    CloseTickDeviceLocked();
    return false;
}

bool Win32WheelSound::StartTickFromMemory() {
    std::lock_guard<std::mutex> guard(lock_);
    if (tickFile_.empty()) return false;
    return PlaySoundW(reinterpret_cast<LPCWSTR>(tickFile_.data()), nullptr,
                      SND_MEMORY | SND_ASYNC | SND_NODEFAULT | SND_NOSTOP) != FALSE;
}

void Win32WheelSound::StopTicks() {
    std::lock_guard<std::mutex> guard(lock_);
    if (tickDevice_ && waveOutReset(tickDevice_) != MMSYSERR_NOERROR) CloseTickDeviceLocked();
    PlaySoundW(nullptr, nullptr, 0);
}

bool Win32WheelSound::CloseTickDevice() {
    std::lock_guard<std::mutex> guard(lock_);
    return CloseTickDeviceLocked();
}

bool Win32WheelSound::CloseTickDeviceLocked() {
    const bool prepared = tickHeaderPrepared_;
    tickHeaderPrepared_ = false;
    if (tickDevice_) {
        if (waveOutReset(tickDevice_) != MMSYSERR_NOERROR) return false;
        if (prepared && waveOutUnprepareHeader(tickDevice_, &tickHeader_, sizeof(tickHeader_)) != MMSYSERR_NOERROR) {
            return false;
        }
        if (waveOutClose(tickDevice_) != MMSYSERR_NOERROR) return false;
    }
    tickDevice_ = nullptr;
    tickHeader_ = WAVEHDR{};
    tickPcm_.clear();
    return true;
}

std::string Win32WheelSound::PlayResult(const std::wstring& path, double volume) {
    std::lock_guard<std::mutex> guard(lock_);
    CloseResultAliasLocked();
    const std::u16string widePath(path.begin(), path.end());
    if (const MCIERROR opened = send(MciOpenCommand(widePath))) return errorText(opened);
    send(MciVolumeCommand(ResultVolumeLevel(volume)));
    if (const MCIERROR played = send(MciPlayCommand())) {
        std::string text = errorText(played);
        CloseResultAliasLocked();
        return text;
    }
    return {};
}

void Win32WheelSound::CloseResultAlias() {
    std::lock_guard<std::mutex> guard(lock_);
    CloseResultAliasLocked();
}

void Win32WheelSound::CloseResultAliasLocked() {
    send(MciStopCommand());
    send(MciCloseCommand());
}

}  // namespace quorvinel::runner::win32

#endif  // _WIN32
