#include "sync/device_sync_batch.h"

#include "core/errors.h"
#include "core/json.h"
#include "core/values/json_value_readers.h"
#include "sync/device_sync_values.h"

#include <QByteArray>
#include <QRegularExpression>

#include <sodium.h>


namespace quorvinel {
namespace {

// A stored flag is set by true or the number 1 only.
bool storedFlag(const Json& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) return value.get<double>() == 1.0;
    return false;
}

}  // namespace

bool isDeviceSyncBatchId(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{16,96}$"));
    return pattern.match(text).hasMatch();
}

bool isDeviceSyncRevisionText(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{1,24}$"));
    return pattern.match(text).hasMatch();
}

Json DeviceSyncBatch::toJson() const {
    Json records = Json::array();
    for (const DeviceSyncProgressItem& item : items) records.push_back(item.toJson());
    Json deletions = Json::object();
    for (const auto& [key, time] : tombstones) deletions[key.toStdString()] = time;
    Json out = Json::object();
    out["batch_id"] = batchId.toStdString();
    out["base_revision"] = baseRevision.toStdString();
    out["client_seq"] = clientSeq;
    out["client_time_ms"] = clientTimeMs;
    out["items"] = std::move(records);
    out["tombstones"] = std::move(deletions);
    out["manual"] = manual;
    out["legacy_import"] = legacyImport;
    return out;
}

std::optional<DeviceSyncBatch> DeviceSyncBatch::fromStoredJson(const QString& text) {
    const std::optional<Json> read = readStoredSyncObject(text, kMaxStoredLength);
    if (!read) return std::nullopt;
    const Json& stored = *read;

    DeviceSyncBatch batch;
    batch.batchId = readJsonString(jsonValueAt(stored, "batch_id"));
    if (!isDeviceSyncBatchId(batch.batchId)) return std::nullopt;
    const Json& revision = jsonValueAt(stored, "base_revision");
    batch.baseRevision = revision.is_null() ? QStringLiteral("0") : readJsonString(revision);
    if (!isDeviceSyncRevisionText(batch.baseRevision)) return std::nullopt;
    const std::optional<qint64> seq = syncIntFromTextForm(jsonValueAt(stored, "client_seq"));
    const std::optional<qint64> time = syncIntFromTextForm(jsonValueAt(stored, "client_time_ms"));
    if (!seq || !time || *seq < 1 || *time < 1) return std::nullopt;
    batch.clientSeq = *seq;
    batch.clientTimeMs = *time;

    const Json& records = jsonValueAt(stored, "items");
    if (records.is_array()) {
        for (size_t i = 0; i < records.size() && i < kMaxItems; ++i) {
            if (auto item = DeviceSyncProgressItem::tryParse(records[i], true)) batch.items.push_back(std::move(*item));
        }
    }
    batch.tombstones = readSyncIntEntries(jsonValueAt(stored, "tombstones"), kMaxTombstones);
    batch.manual = storedFlag(jsonValueAt(stored, "manual"));
    batch.legacyImport = storedFlag(jsonValueAt(stored, "legacy_import"));
    return batch;
}

DeviceSyncBatch DeviceSyncBatch::renumbered(const QString& newBatchId, const QString& newBaseRevision,
                                            qint64 newClientSeq, qint64 newClientTimeMs) const {
    DeviceSyncBatch copy = *this;
    copy.batchId = newBatchId;
    copy.baseRevision = newBaseRevision;
    copy.clientSeq = newClientSeq;
    copy.clientTimeMs = newClientTimeMs;
    return copy;
}

Json DeviceSyncBatch::deletedItemsJson() const {
    Json out = Json::array();
    for (const auto& [key, time] : tombstones) {
        Json entry = Json::object();
        entry["item_key"] = key.toStdString();
        entry["updated_at_ms"] = time;
        out.push_back(std::move(entry));
    }
    return out;
}

QString newDeviceSyncBatchId() {
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw StateException(QStringLiteral("libsodium could not be initialised"));
    QByteArray bytes(24, Qt::Uninitialized);
    randombytes_buf(bytes.data(), size_t(bytes.size()));
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

}  // namespace quorvinel
