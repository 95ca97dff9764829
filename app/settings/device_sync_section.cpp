#include "settings/device_sync_section.h"

#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "core/values/date_texts.h"
#include "settings/settings_screen_state.h"
#include "sync/device_sync_controller.h"
#include "sync/device_sync_preview.h"

#include <QLocale>

#include <algorithm>

namespace quorvinel {
namespace {

DeviceSyncController& engine() { return DeviceSyncController::instance(); }

QString previewCaption(const DeviceSyncPreviewChange& change) {
    if (change.keptLocally) return translateText(QStringLiteral("Это устройство сохранит свой несинхронизированный прогресс"));
    if (change.deviceChanges && change.accountChanges) return translateText(QStringLiteral("Обновятся аккаунт и это устройство"));
    if (change.deviceChanges) return translateText(QStringLiteral("Обновится это устройство"));
    return translateText(QStringLiteral("Обновится аккаунт"));
}

QString describeSide(const std::optional<DeviceSyncProgressPoint>& point, bool result) {
    if (point) return describeProgressPoint(*point);
    return translateText(result ? QStringLiteral("Очистить прогресс") : QStringLiteral("Нет сохранённого прогресса"));
}

}  // namespace

bool compareDeviceSyncDevices(const DeviceSyncDevice& a, const DeviceSyncDevice& b) {
    if (a.isCurrent != b.isCurrent) return a.isCurrent;
    if (a.isOnline != b.isOnline) return a.isOnline;
    if (a.sessionActive != b.sessionActive) return a.sessionActive;
    return a.lastSeenAtMs > b.lastSeenAtMs;
}

QString deviceSyncDeviceIcon(const DeviceSyncDevice& device) {
    const QString kind = (device.platform + u' ' + device.deviceType).toLower();
    if (kind.contains(u"windows") || kind.contains(u"desktop")) return QStringLiteral("desktop_windows");
    if (kind.contains(u"android") || kind.contains(u"phone")) return QStringLiteral("smartphone");
    if (kind.contains(u"tv")) return QStringLiteral("tv");
    if (kind.contains(u"web")) return QStringLiteral("public");
    return QStringLiteral("devices_other");
}

QString deviceSyncDeviceTitle(const DeviceSyncDevice& device) {
    if (!device.deviceName.trimmed().isEmpty()) return device.deviceName.trimmed();
    if (!device.platform.trimmed().isEmpty()) return device.platform.trimmed();
    return translateText(QStringLiteral("Устройство"));
}

QString describeLastSeen(qint64 lastSeenAtMs) {
    if (lastSeenAtMs < 1) return translateText(QStringLiteral("Offline"));
    return translateText(QStringLiteral("Offline · был в сети")) + u' ' + formatDateTimeDmyHm(lastSeenAtMs);
}

std::pair<QString, QString> deviceSyncDeviceStatus(const DeviceSyncDevice& device) {
    if (!device.sessionActive) {
        return {translateText(QStringLiteral("Сессия неактивна · нужно заново войти")), QStringLiteral("error")};
    }
    if (device.isOnline) return {translateText(QStringLiteral("Online сейчас")), QStringLiteral("online")};
    if (device.willReceiveOnNextConnection) {
        return {translateText(QStringLiteral("Offline · получит при следующем подключении")), QStringLiteral("pending")};
    }
    return {describeLastSeen(device.lastSeenAtMs), QStringLiteral("muted")};
}

DeviceSyncChip deviceSyncStatusChip(DeviceSyncActivity activity, bool enabled) {
    switch (activity) {
    case DeviceSyncActivity::Idle:
    case DeviceSyncActivity::Locked:
        if (enabled) return {translateText(QStringLiteral("Всё синхронизировано")), QStringLiteral("cloud_done"), QStringLiteral("online")};
        return {translateText(QStringLiteral("Синхронизация выключена")), QStringLiteral("cloud_off"), QStringLiteral("muted")};
    case DeviceSyncActivity::Loading:
        return {translateText(QStringLiteral("Обновляем состояние")), QStringLiteral("cloud_sync"), QStringLiteral("primary")};
    case DeviceSyncActivity::Syncing:
        return {translateText(QStringLiteral("Синхронизируем данные")), QStringLiteral("sync"), QStringLiteral("primary")};
    case DeviceSyncActivity::Offline:
        return {translateText(QStringLiteral("Нет подключения")), QStringLiteral("cloud_off"), QStringLiteral("pending")};
    case DeviceSyncActivity::Error:
        break;
    }
    return {translateText(QStringLiteral("Нужна проверка")), QStringLiteral("error_outline"), QStringLiteral("error")};
}

DeviceSyncSectionState::DeviceSyncSectionState(QObject* parent) : QObject(parent) {
    listeners_ << connect(&engine(), &DeviceSyncController::changed, this, &DeviceSyncSectionState::changed);
    listeners_ << connect(&UserSession::instance(), &UserSession::revisionChanged, this, &DeviceSyncSectionState::changed);
}

DeviceSyncSectionState::~DeviceSyncSectionState() {
    for (const QMetaObject::Connection& listener : listeners_) disconnect(listener);
}

void DeviceSyncSectionState::setScreen(SettingsScreenState* screen) {
    if (screen_ == screen) return;
    screen_ = screen;
    emit changed();
}

bool DeviceSyncSectionState::signedIn() const { return UserSession::instance().currentUserId() >= 1; }
bool DeviceSyncSectionState::enabled() const { return engine().enabled(); }
bool DeviceSyncSectionState::autoSync() const { return engine().autoSync(); }
bool DeviceSyncSectionState::busy() const {
    return engine().activity() == DeviceSyncActivity::Loading || engine().activity() == DeviceSyncActivity::Syncing;
}
bool DeviceSyncSectionState::syncing() const { return engine().activity() == DeviceSyncActivity::Syncing; }
DeviceSyncChip DeviceSyncSectionState::chip() const { return deviceSyncStatusChip(engine().activity(), engine().enabled()); }

QString DeviceSyncSectionState::lastSyncText() const {
    if (engine().lastSyncAtMs() < 1) return translateText(QStringLiteral("Ещё не синхронизировалось"));
    return translateText(QStringLiteral("Последняя синхронизация")) + QStringLiteral(": ") +
           formatDateTimeDmyHm(engine().lastSyncAtMs());
}

QString DeviceSyncSectionState::pendingText() const {
    if (engine().pendingCount() < 1) return {};
    return translateTextWith(QStringLiteral("Ожидают отправки: {count}"), {{QStringLiteral("count"), engine().pendingCount()}});
}

bool DeviceSyncSectionState::syncButtonEnabled() const {
    const DeviceSyncActivity activity = engine().activity();
    return engine().enabled() && activity != DeviceSyncActivity::Loading && activity != DeviceSyncActivity::Syncing &&
           activity != DeviceSyncActivity::Offline;
}

QString DeviceSyncSectionState::errorText() const { return engine().lastError().trimmed(); }

QVariantList DeviceSyncSectionState::devices() const {
    std::vector<DeviceSyncDevice> sorted = engine().devices();
    std::stable_sort(sorted.begin(), sorted.end(), compareDeviceSyncDevices);
    QVariantList out;
    for (const DeviceSyncDevice& device : sorted) {
        const auto [status, tone] = deviceSyncDeviceStatus(device);
        out << QVariantMap{{QStringLiteral("id"), device.id},
                           {QStringLiteral("title"), deviceSyncDeviceTitle(device)},
                           {QStringLiteral("icon"), deviceSyncDeviceIcon(device)},
                           {QStringLiteral("status"), status},
                           {QStringLiteral("tone"), tone},
                           {QStringLiteral("current"), device.isCurrent}};
    }
    return out;
}

bool DeviceSyncSectionState::hasLegacyProgress() const { return engine().hasLegacyProgress(); }

QString DeviceSyncSectionState::legacyText() const {
    if (!engine().hasLegacyProgress()) return translateText(QStringLiteral("Локальных данных прошлых версий для импорта нет."));
    return translateText(engine().enabled()
                             ? QStringLiteral("Найдены записи прошлых версий. Импорт запускается только вручную и выполняется один раз.")
                             : QStringLiteral("Найдены записи прошлых версий. Сначала включите синхронизацию, затем запустите импорт вручную."));
}

bool DeviceSyncSectionState::hasBackup() const { return engine().hasRecoverySnapshot(); }

QString DeviceSyncSectionState::recoveryText() const {
    if (!engine().hasRecoverySnapshot()) {
        return translateText(QStringLiteral("Резервная копия появится автоматически до применения изменений сервера."));
    }
    const qint64 at = engine().recoverySnapshotCreatedAtMs();
    // The app's language, not the machine's: a Russian panel reads a Russian date.
    const QString date = at < 1 ? QString()
                                : QLocale(appLanguage()).toString(QDateTime::fromMSecsSinceEpoch(at).toLocalTime().date(),
                                                                  QLocale::ShortFormat);
    return translateTextWith(QStringLiteral("Локальная резервная копия: {date}, записей: {count}."),
                             {{QStringLiteral("date"), date}, {QStringLiteral("count"), engine().recoverySnapshotItemCount()}});
}

void DeviceSyncSectionState::refresh() {
    launch([]() -> Task<void> { co_await engine().reloadState(); });
}

void DeviceSyncSectionState::setSyncEnabled(bool value) {
    const bool autoSync = value && engine().autoSync();
    launch([value, autoSync]() -> Task<void> { co_await engine().setSyncPreferences(autoSync, value); });
}

void DeviceSyncSectionState::setSyncAuto(bool value) {
    const bool enabled = engine().enabled();
    launch([value, enabled]() -> Task<void> { co_await engine().setSyncPreferences(value, enabled); });
}

void DeviceSyncSectionState::requestPreview() {
    launch([self = QPointer(this)]() -> Task<void> {
        const std::optional<std::vector<DeviceSyncPreviewChange>> preview = co_await engine().previewSync();
        if (!self || !preview) co_return;
        QVariantList rows;
        for (const DeviceSyncPreviewChange& change : *preview) {
            rows << QVariantMap{{QStringLiteral("title"), change.title},
                                {QStringLiteral("account"), describeSide(change.account, false)},
                                {QStringLiteral("after"), describeSide(change.result, true)},
                                {QStringLiteral("caption"), previewCaption(change)},
                                {QStringLiteral("kept"), change.keptLocally}};
        }
        emit self->previewReady(rows);
    });
}

void DeviceSyncSectionState::syncNow() {
    launch([]() -> Task<void> { co_await engine().syncNow(true); });
}

// The results are the screen's to show: in one column the section's view
// goes when the person steps back while the work runs, the screen stays.
void DeviceSyncSectionState::importLegacyProgress() {
    launch([screen = screen_]() -> Task<void> {
        const bool imported = co_await engine().importLegacyProgress();
        if (!screen) co_return;
        emit screen->noticeRequested(translateText(imported ? QStringLiteral("Локальный прогресс добавлен в аккаунт")
                                                            : QStringLiteral("Не удалось импортировать локальный прогресс")));
    });
}

void DeviceSyncSectionState::restoreBackup() {
    launch([screen = screen_]() -> Task<void> {
        const qint64 count = co_await engine().restoreFromBackup();
        if (!screen) co_return;
        if (count > 0) {
            emit screen->noticeRequested(
                translateTextWith(QStringLiteral("Восстановлено записей прогресса: {count}"), {{QStringLiteral("count"), count}}));
        } else {
            emit screen->noticeRequested(translateText(QStringLiteral("Резервную копию не удалось восстановить")));
        }
    });
}

void DeviceSyncSectionState::signedInFromSheet() {
    if (!screen_) return;
    emit changed();
    launch([screen = screen_]() -> Task<void> {
        if (screen) co_await screen->startDeviceSyncSection(true);
    });
}

}  // namespace quorvinel

#include "moc_device_sync_section.cpp"
