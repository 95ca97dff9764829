#pragma once

// Turning a verified release into a started installer: the download from
// the first candidate address that delivers the signed checksum, the
// installer folder of its own, the start attempts and their launch log.
//
// The download is written to "<name>.part", hashed while it is written and
// renamed only once the checksum matches; it stalls out after 30 s without a
// byte, and an announced length is held to. Right before the start the file
// is hashed again, opened without following links, in a folder only this
// user may enter. Installers come over TLS only; no TLS error is ignored.

#include "core/async/task.h"
#include "core/errors.h"
#include "desktop/updater/update_manifest.h"

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quorvinel {

// One flag shared by the prompt (which sets it) and the install (which reads
// it between chunks, and is woken by it while waiting); never cleared.
class UpdateCancelToken {
public:
    UpdateCancelToken() : state_(std::make_shared<State>()) {}
    void cancel() const {
        if (state_->cancelled) return;
        state_->cancelled = true;
        const auto listeners = std::move(state_->listeners);
        for (const auto& listener : listeners) listener();
    }
    bool isCancelled() const { return state_->cancelled; }
    // Called once on cancel (at once when already cancelled).
    void onCancel(std::function<void()> listener) const {
        if (state_->cancelled) listener();
        else state_->listeners.push_back(std::move(listener));
    }

private:
    struct State {
        bool cancelled = false;
        std::vector<std::function<void()>> listeners;
    };
    std::shared_ptr<State> state_;
};

// The quiet stop of an install after a cancel.
class UpdateCancelledException : public AppException {
public:
    UpdateCancelledException() : AppException(QString()) {}
};

using UpdateProgressCallback = std::function<void(double)>;

// How an install ended: an installer process was started, or (where the
// installer cannot run, or only the file manager could be opened) the
// verified installer's folder was shown for the user to start it.
enum class InstallOutcome { Started, Revealed };

struct ProcessStartRequest {
    QString label;
    QString executable;
    QStringList arguments;
    QString workingFolder;
};

struct ProcessStartResult {
    std::optional<qint64> pid;  // a started process
    bool revealed = false;      // only a folder was shown
    QString error;              // neither: why
};

// Starts a process detached (no shell, no standard streams, not waited for).
class ProcessStarter {
public:
    virtual ~ProcessStarter() = default;
    virtual ProcessStartResult start(const ProcessStartRequest& request) = 0;
};

// This system's starter: a Windows installer never runs here; the file
// manager's "select" attempt opens the verified file's folder through the
// desktop's opener.
class DesktopProcessStarter : public ProcessStarter {
public:
    ProcessStartResult start(const ProcessStartRequest& request) override;
};

namespace installer_download {
inline constexpr std::chrono::seconds kResponseLimit{20};
inline constexpr std::chrono::seconds kStallLimit{30};
inline constexpr qint64 kMaxInstallerBytes = qint64(1) << 30;

// The failure texts (translated when raised).
inline const QString kNotNewerText = QStringLiteral("Установка доступна только для более новой версии приложения");
inline const QString kNoCandidateText = QStringLiteral("В манифесте нет Windows EXE установщика");
inline const QString kEmptyDownloadText = QStringLiteral("Не удалось скачать файл обновления");
inline const QString kChecksumText = QStringLiteral("SHA-256 файла обновления не совпал с подписанным манифестом");
inline const QString kMissingInstallerText = QStringLiteral("Файл установщика Windows не найден: {path}");
inline const QString kEmptyInstallerText = QStringLiteral("Файл установщика Windows пустой");
inline const QString kLaunchFailedText =
    QStringLiteral("Не удалось открыть скачанный установщик Windows. Файл: {path}. Лог запуска: {log}. {errors}");

// The seams of tests: the starter, the folder, extra trusted roots for the
// installer host (never used otherwise), the known bases of the candidates.
void setProcessStarterForTesting(std::shared_ptr<ProcessStarter> starter);
void setDownloadFolderForTesting(std::optional<QString> folder);
void setTrustedCertificatesForTesting(QList<QSslCertificate> roots);
void setKnownBasesForTesting(std::optional<QStringList> bases);
void resetForTesting();
}  // namespace installer_download

}  // namespace quorvinel
