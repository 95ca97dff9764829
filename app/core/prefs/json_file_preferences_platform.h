#pragma once

#include "core/json.h"
#include "core/prefs/preferences_platform.h"

#include <functional>
#include <memory>

namespace quorvinel {

// The desktop platform store: one JSON file under the application data
// folder, each value tagged with its type so that 3.0 stays a Double and a
// list stays a list:
//
//   {"format": "quorvinel-preferences", "version": 1,
//    "values": {"<prefixed key>": {"type": "Double", "value": 3.0}, ...}}
//
// Every write and every batch replaces the whole file through QSaveFile
// (temporary file, flush, sync, rename), so a crash or a full disk leaves the
// previous file intact. The file is read once; afterwards the last written
// content is kept in memory.
//
// Writes leave the UI thread: a write only queues its change there. One
// writer on a worker thread serialises the whole content and replaces the
// file, strictly in call order; changes queued while it writes share its next
// file write. A write answers (on the UI thread) once its content is durable,
// or false when the file could not be replaced; then the changes of that file
// write are all dropped and the file keeps its previous content.
//
// A file that cannot be parsed is moved aside to "<name>.corrupt-<time>" and
// the store starts empty; a file that exists but cannot be read fails the
// read instead, so its content is never overwritten by an empty store.
class JsonFilePreferencesPlatform : public PreferencesPlatform {
public:
    static QString defaultFilePath();  // <AppDataLocation>/preferences.json

    explicit JsonFilePreferencesPlatform(QString filePath = defaultFilePath());

    Task<PreferenceMap> getAll() override;
    Task<bool> setValue(const QString& key, const PreferenceValue& value) override;
    Task<bool> remove(const QString& key) override;
    Task<bool> setBatch(const PreferenceMap& sets, const PreferenceKeySet& removed) override;

    const QString& filePath() const { return path_; }

    // The file format, for tests and tools.
    static QByteArray encode(const PreferenceMap& values);
    // Throws FormatException when the text is not a preferences document.
    // Entries with an unknown type or a value that does not fit their type
    // are left out and named in `skipped`.
    static PreferenceMap decode(const QByteArray& text, QStringList* skipped = nullptr);

    // Test seam: called on the writer's thread after each chunk written to
    // the temporary file, before the file is replaced.
    using WriteProbe = std::function<void(int chunkIndex)>;
    void setWriteProbeForTesting(WriteProbe probe);
    static constexpr qint64 kWriteChunkBytes = 64 * 1024;

    ~JsonFilePreferencesPlatform() override;

private:
    struct Writer;

    void ensureLoaded();  // throws when the file exists but cannot be read
    PreferenceMap load();
    QString moveAside();

    QString path_;
    bool loaded_ = false;
    // Shared with the worker: it outlives the platform while a write runs.
    std::shared_ptr<Writer> writer_;
};

}  // namespace quorvinel
