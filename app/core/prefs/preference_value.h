#pragma once

#include "core/errors.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <variant>

namespace quorvinel {

// The five value types of the preferences; each write names its type toward
// the platform ("Bool", "Int", "Double", "String", "StringList").
enum class PreferenceType { Bool, Int, Double, String, StringList };

QString preferenceTypeName(PreferenceType type);
std::optional<PreferenceType> preferenceTypeFromName(const QString& name);

// One stored value. Lists are QStringList values: copied on the way in and
// out (implicitly shared, so a caller changing its own list detaches it and
// never reaches into the store).
class PreferenceValue {
public:
    using Storage = std::variant<bool, qint64, double, QString, QStringList>;

    PreferenceValue() : storage_(false) {}
    PreferenceValue(bool value) : storage_(value) {}
    PreferenceValue(int value) : storage_(qint64(value)) {}
    PreferenceValue(long value) : storage_(qint64(value)) {}
    PreferenceValue(long long value) : storage_(qint64(value)) {}
    PreferenceValue(double value) : storage_(value) {}
    PreferenceValue(const QString& value) : storage_(value) {}
    PreferenceValue(const char* value) : storage_(QString::fromUtf8(value)) {}
    PreferenceValue(const QStringList& value) : storage_(value) {}

    PreferenceType type() const { return PreferenceType(storage_.index()); }

    const bool* asBool() const { return std::get_if<bool>(&storage_); }
    const qint64* asInt() const { return std::get_if<qint64>(&storage_); }
    const double* asDouble() const { return std::get_if<double>(&storage_); }
    const QString* asString() const { return std::get_if<QString>(&storage_); }
    const QStringList* asStringList() const { return std::get_if<QStringList>(&storage_); }

    const Storage& storage() const { return storage_; }

    // Doubles compare by value, so NaN equals nothing, as in the language.
    bool operator==(const PreferenceValue& other) const { return storage_ == other.storage_; }

    // For test output and logs: "Int 3", "String \"x\"".
    QString debugText() const;

private:
    Storage storage_;
};

using PreferenceMap = std::map<QString, PreferenceValue>;
using PreferenceKeySet = std::set<QString>;

// A typed read of a value of another type. The stored value stays as it is.
class PreferenceTypeError : public AppException {
public:
    PreferenceTypeError(const QString& key, PreferenceType stored, PreferenceType wanted);
    const QString& key() const { return key_; }

private:
    QString key_;
};

}  // namespace quorvinel
