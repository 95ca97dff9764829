#include "core/prefs/json_file_preferences_platform.h"

#include "core/async/waiting_work.h"
#include "core/log/app_log_service.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QMutex>
#include <QStandardPaths>
#include <QThreadPool>

#include <cmath>
#include <deque>
#include <map>
#include <vector>
#include <limits>

namespace quorvinel {
namespace {

const char* const kFormatName = "quorvinel-preferences";
constexpr int kFormatVersion = 1;
const QString kLogContext = QStringLiteral("JsonFilePreferencesPlatform.load");

void logProblem(const QString& text) {
    launch([text] { return reportError(text, QString(), kLogContext); });
}

// JSON has no NaN or infinities; they travel as tagged texts.
Json encodeDouble(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return value;
}

std::optional<double> decodeDouble(const Json& value) {
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (text == "NaN") return std::numeric_limits<double>::quiet_NaN();
        if (text == "Infinity") return std::numeric_limits<double>::infinity();
        if (text == "-Infinity") return -std::numeric_limits<double>::infinity();
    }
    return std::nullopt;
}

Json encodeValue(const PreferenceValue& value) {
    Json entry = Json::object();
    entry["type"] = preferenceTypeName(value.type()).toStdString();
    if (auto v = value.asBool()) entry["value"] = *v;
    else if (auto v = value.asInt()) entry["value"] = static_cast<std::int64_t>(*v);
    else if (auto v = value.asDouble()) entry["value"] = encodeDouble(*v);
    else if (auto v = value.asString()) entry["value"] = v->toStdString();
    else {
        Json list = Json::array();
        for (const QString& item : *value.asStringList()) list.push_back(item.toStdString());
        entry["value"] = std::move(list);
    }
    return entry;
}

std::optional<PreferenceValue> decodeValue(const Json& entry) {
    if (!entry.is_object() || !entry.contains("type") || !entry.contains("value")) return std::nullopt;
    const Json& typeName = entry["type"];
    if (!typeName.is_string()) return std::nullopt;
    const auto type = preferenceTypeFromName(QString::fromStdString(typeName.get<std::string>()));
    if (!type) return std::nullopt;
    const Json& value = entry["value"];
    switch (*type) {
    case PreferenceType::Bool:
        if (value.is_boolean()) return PreferenceValue(value.get<bool>());
        break;
    case PreferenceType::Int:
        if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max())) break;
        if (value.is_number_integer()) return PreferenceValue(qint64(value.get<std::int64_t>()));
        break;
    case PreferenceType::Double:
        if (auto d = decodeDouble(value)) return PreferenceValue(*d);
        break;
    case PreferenceType::String:
        if (value.is_string()) return PreferenceValue(QString::fromStdString(value.get<std::string>()));
        break;
    case PreferenceType::StringList:
        if (value.is_array()) {
            QStringList list;
            for (const Json& item : value) {
                if (!item.is_string()) return std::nullopt;
                list << QString::fromStdString(item.get<std::string>());
            }
            return PreferenceValue(list);
        }
        break;
    }
    return std::nullopt;
}

}  // namespace

// The file's content and the queue of changes, shared by the UI thread and
// the one writer on a worker thread.
struct JsonFilePreferencesPlatform::Writer {
    struct Change {
        quint64 id;
        PreferenceMap sets;
        PreferenceKeySet removed;
    };
    struct Outcome {
        bool stored = false;
        std::exception_ptr error;
    };

    QString path;
    QMutex mutex;
    PreferenceMap durable;        // what the file holds
    std::deque<Change> queue;     // changes not yet taken by the writer
    bool writing = false;         // a writer runs or is about to
    WriteProbe probe;
    // UI thread only: the callers waiting for their change.
    std::map<quint64, Completer<bool>> waiting;
    quint64 lastId = 0;

    bool replaceFile(const PreferenceMap& next) const;
    void drain(std::shared_ptr<Writer> self);
    void answer(const std::vector<quint64>& ids, const Outcome& outcome);
};

QString JsonFilePreferencesPlatform::defaultFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/preferences.json");
}

JsonFilePreferencesPlatform::JsonFilePreferencesPlatform(QString filePath)
    : path_(std::move(filePath)), writer_(std::make_shared<Writer>()) {
    writer_->path = path_;
}

QByteArray JsonFilePreferencesPlatform::encode(const PreferenceMap& values) {
    Json document = Json::object();
    document["format"] = kFormatName;
    document["version"] = kFormatVersion;
    Json entries = Json::object();
    for (const auto& [key, value] : values) entries[key.toStdString()] = encodeValue(value);
    document["values"] = std::move(entries);
    // One entry per line keeps the file readable when someone inspects it.
    return QByteArray::fromStdString(document.dump(1, ' ', false, Json::error_handler_t::replace)) + '\n';
}

PreferenceMap JsonFilePreferencesPlatform::decode(const QByteArray& text, QStringList* skipped) {
    const Json document = parseJson(text);
    if (!document.is_object() || !document.contains("values") || !document["values"].is_object()) {
        throw FormatException(QStringLiteral("not a preferences document"));
    }
    PreferenceMap values;
    for (const auto& [key, entry] : document["values"].items()) {
        const QString name = QString::fromStdString(key);
        if (auto value = decodeValue(entry)) {
            values.emplace(name, std::move(*value));
        } else if (skipped) {
            *skipped << name;
        }
    }
    return values;
}

PreferenceMap JsonFilePreferencesPlatform::load() {
    QFileInfo info(path_);
    if (!info.exists()) return {};
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) {
        throw StateException(QStringLiteral("cannot read the preferences file %1: %2").arg(path_, file.errorString()));
    }
    const QByteArray text = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        throw StateException(QStringLiteral("cannot read the preferences file %1: %2").arg(path_, file.errorString()));
    }
    file.close();
    QStringList skipped;
    PreferenceMap values;
    try {
        if (text.trimmed().isEmpty()) throw FormatException(QStringLiteral("the file is empty"));
        values = decode(text, &skipped);
    } catch (const AppException& e) {
        const QString kept = moveAside();
        logProblem(QStringLiteral("Preferences file %1 is unreadable (%2); %3; starting with empty preferences")
                       .arg(path_, e.textForm(), kept));
        return {};
    }
    if (!skipped.isEmpty()) {
        logProblem(QStringLiteral("Preferences file %1: dropped %2 malformed entr%3: %4")
                       .arg(path_)
                       .arg(skipped.size())
                       .arg(skipped.size() == 1 ? QStringLiteral("y") : QStringLiteral("ies"))
                       .arg(skipped.join(QStringLiteral(", "))));
    }
    return values;
}

QString JsonFilePreferencesPlatform::moveAside() {
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    QString target = path_ + QStringLiteral(".corrupt-") + stamp;
    for (int n = 2; QFileInfo::exists(target); ++n) {
        target = path_ + QStringLiteral(".corrupt-") + stamp + QLatin1Char('-') + QString::number(n);
    }
    if (QFile::rename(path_, target)) return QStringLiteral("kept as %1").arg(target);
    // Could not move it: keep a copy at least, so the next write does not
    // destroy the only evidence.
    if (QFile::copy(path_, target)) return QStringLiteral("copied to %1").arg(target);
    return QStringLiteral("it could not be kept aside");
}

bool JsonFilePreferencesPlatform::Writer::replaceFile(const PreferenceMap& next) const {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = encode(next);
    int chunk = 0;
    for (qint64 offset = 0; offset < bytes.size(); offset += kWriteChunkBytes, ++chunk) {
        const qint64 length = std::min<qint64>(kWriteChunkBytes, bytes.size() - offset);
        if (file.write(bytes.constData() + offset, length) != length) {
            file.cancelWriting();
            return false;
        }
        if (probe) probe(chunk);
    }
    return file.commit();
}

// Worker thread: writes until the queue is empty. Each round takes every
// change queued so far, so changes that piled up share one file write.
void JsonFilePreferencesPlatform::Writer::drain(std::shared_ptr<Writer> self) {
    while (true) {
        std::vector<Change> changes;
        PreferenceMap next;
        {
            QMutexLocker lock(&mutex);
            if (queue.empty()) {
                writing = false;
                return;
            }
            changes.assign(std::make_move_iterator(queue.begin()), std::make_move_iterator(queue.end()));
            queue.clear();
            next = durable;
        }
        Outcome outcome;
        std::vector<quint64> ids;
        try {
            const PreferenceMap before = next;
            for (const Change& change : changes) {
                ids.push_back(change.id);
                for (const QString& key : change.removed) next.erase(key);
                for (const auto& [key, value] : change.sets) next.insert_or_assign(key, value);
            }
            // Already stored as asked: nothing to write.
            outcome.stored = next == before || replaceFile(next);
            if (outcome.stored) {
                QMutexLocker lock(&mutex);
                durable = std::move(next);
            }
        } catch (...) {
            outcome.error = std::current_exception();
        }
        // Answers reach the UI thread in the order of the writes.
        QCoreApplication* app = QCoreApplication::instance();
        if (!app) continue;
        QMetaObject::invokeMethod(
            app, [self, ids = std::move(ids), outcome] { self->answer(ids, outcome); }, Qt::QueuedConnection);
    }
}

void JsonFilePreferencesPlatform::Writer::answer(const std::vector<quint64>& ids, const Outcome& outcome) {
    for (quint64 id : ids) {
        auto it = waiting.find(id);
        if (it == waiting.end()) continue;
        Completer<bool> done = it->second;
        waiting.erase(it);
        if (outcome.error) done.completeError(outcome.error);
        else done.complete(outcome.stored);
    }
}

JsonFilePreferencesPlatform::~JsonFilePreferencesPlatform() = default;

void JsonFilePreferencesPlatform::setWriteProbeForTesting(WriteProbe probe) {
    QMutexLocker lock(&writer_->mutex);
    writer_->probe = std::move(probe);
}

void JsonFilePreferencesPlatform::ensureLoaded() {
    if (loaded_) return;
    PreferenceMap values = load();
    QMutexLocker lock(&writer_->mutex);
    writer_->durable = std::move(values);
    loaded_ = true;
}

Task<PreferenceMap> JsonFilePreferencesPlatform::getAll() {
    try {
        ensureLoaded();
        QMutexLocker lock(&writer_->mutex);
        return Task<PreferenceMap>::fromValue(writer_->durable);
    } catch (...) {
        return Task<PreferenceMap>::fromError(std::current_exception());
    }
}

Task<bool> JsonFilePreferencesPlatform::setValue(const QString& key, const PreferenceValue& value) {
    return setBatch(PreferenceMap{{key, value}}, {});
}

Task<bool> JsonFilePreferencesPlatform::remove(const QString& key) { return setBatch({}, PreferenceKeySet{key}); }

Task<bool> JsonFilePreferencesPlatform::setBatch(const PreferenceMap& sets, const PreferenceKeySet& removed) {
    try {
        ensureLoaded();
        Completer<bool> done;
        Task<bool> result = done.task();
        const quint64 id = ++writer_->lastId;
        writer_->waiting.emplace(id, done);
        bool start = false;
        {
            QMutexLocker lock(&writer_->mutex);
            writer_->queue.push_back(Writer::Change{id, sets, removed});
            start = !std::exchange(writer_->writing, true);
        }
        if (start) {
            std::shared_ptr<Writer> writer = writer_;
            waitingWork().start([writer] { writer->drain(writer); });
        }
        return result;
    } catch (...) {
        return Task<bool>::fromError(std::current_exception());
    }
}

}  // namespace quorvinel
