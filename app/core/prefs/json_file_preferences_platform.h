#pragma once

#include "core/json.h"
#include "core/prefs/preferences_platform.h"

#include <functional>
#include <optional>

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

    // Test seam: called after each chunk written to the temporary file,
    // before the file is replaced.
    using WriteProbe = std::function<void(int chunkIndex)>;
    void setWriteProbeForTesting(WriteProbe probe) { probe_ = std::move(probe); }
    static constexpr qint64 kWriteChunkBytes = 64 * 1024;

private:
    const PreferenceMap& values();  // loads on first use; throws when unreadable
    PreferenceMap load();
    QString moveAside();
    bool replaceFile(const PreferenceMap& next);

    QString path_;
    std::optional<PreferenceMap> values_;
    WriteProbe probe_;
};

}  // namespace quorvinel
