#include "core/prefs/preference_value.h"

namespace quorvinel {

QString preferenceTypeName(PreferenceType type) {
    switch (type) {
    case PreferenceType::Bool: return QStringLiteral("Bool");
    case PreferenceType::Int: return QStringLiteral("Int");
    case PreferenceType::Double: return QStringLiteral("Double");
    case PreferenceType::String: return QStringLiteral("String");
    case PreferenceType::StringList: return QStringLiteral("StringList");
    }
    return {};
}

std::optional<PreferenceType> preferenceTypeFromName(const QString& name) {
    for (auto type : {PreferenceType::Bool, PreferenceType::Int, PreferenceType::Double, PreferenceType::String,
                      PreferenceType::StringList}) {
        if (preferenceTypeName(type) == name) return type;
    }
    return std::nullopt;
}

QString PreferenceValue::debugText() const {
    const QString name = preferenceTypeName(type());
    if (auto v = asBool()) return name + (*v ? QStringLiteral(" true") : QStringLiteral(" false"));
    if (auto v = asInt()) return name + QLatin1Char(' ') + QString::number(*v);
    if (auto v = asDouble()) return name + QLatin1Char(' ') + QString::number(*v, 'g', 17);
    if (auto v = asString()) return name + QStringLiteral(" \"") + *v + QLatin1Char('"');
    return name + QStringLiteral(" [") + asStringList()->join(QStringLiteral(", ")) + QLatin1Char(']');
}

PreferenceTypeError::PreferenceTypeError(const QString& key, PreferenceType stored, PreferenceType wanted)
    : AppException(QStringLiteral("Type error: the preference \"%1\" holds a %2 value, not a %3 value")
                       .arg(key, preferenceTypeName(stored), preferenceTypeName(wanted))),
      key_(key) {}

}  // namespace quorvinel
