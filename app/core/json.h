#pragma once

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

namespace quorvinel {

// The app's one JSON value type: maps keep insertion order and integers stay
// apart from decimals, which stored snapshots, fingerprints and signed bodies
// rely on. QJsonObject sorts keys, so it is used only where a Qt API needs it.
using Json = nlohmann::ordered_json;

// Compact text in key order, UTF-8 kept as is (no \u escapes), as the server
// and the signing digest expect.
inline std::string dumpJson(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}
inline QByteArray dumpJsonBytes(const Json& value) { return QByteArray::fromStdString(dumpJson(value)); }
inline QString dumpJsonText(const Json& value) { return QString::fromStdString(dumpJson(value)); }

// Parses UTF-8 JSON text; throws FormatException with the parser's message.
Json parseJson(const QByteArray& text);
Json parseJson(const QString& text);

// Qt text <-> JSON text values.
inline Json toJson(const QString& text) { return Json(text.toStdString()); }
inline QString jsonToQString(const Json& value) {
    return value.is_string() ? QString::fromStdString(value.get_ref<const std::string&>()) : QString();
}

}  // namespace quorvinel
