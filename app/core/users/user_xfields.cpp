#include "core/users/user_xfields.h"

#include "core/values/ecma_regex.h"
#include "core/values/json_value_readers.h"

namespace quorvinel {
namespace {

QString decodeXfield(QString text) {
    text.replace(QStringLiteral("&#124;"), QStringLiteral("|"));
    text.replace(QStringLiteral("__NEWL__"), QStringLiteral("\r\n"));
    return text;
}

// One field: decoded when asked, trimmed; a field without a key is dropped.
void addField(XfieldsMap& fields, QString key, QString value, bool decode) {
    if (decode) {
        key = decodeXfield(key);
        value = decodeXfield(value);
    }
    key = trimmedText(key);
    if (key.isEmpty()) return;
    fields.insert(key, trimmedText(value));
}

XfieldsMap fromText(const QString& text, bool decode) {
    XfieldsMap fields;
    const QString all = trimmedText(text);
    if (all.isEmpty()) return fields;
    for (const QString& raw : all.split(QStringLiteral("||"))) {
        const QString part = trimmedText(raw);
        // A part without "|" or starting with it has no key.
        const qsizetype bar = part.indexOf(u'|');
        if (bar <= 0) continue;
        addField(fields, part.left(bar), part.mid(bar + 1), decode);
    }
    return fields;
}

XfieldsMap fromMap(const Json& map, bool decode) {
    XfieldsMap fields;
    for (const auto& [rawKey, rawValue] : map.items()) {
        addField(fields, QString::fromStdString(rawKey), rawValue.is_null() ? QString() : jsonTextForm(rawValue), decode);
    }
    return fields;
}

XfieldsMap readMapOrText(const Json& value, bool decode) {
    if (value.is_object()) return fromMap(value, decode);
    if (value.is_null()) return {};
    return fromText(jsonTextForm(value), decode);
}

}  // namespace

XfieldsMap parseXfields(const std::optional<QString>& text) {
    return text ? fromText(*text, false) : XfieldsMap();
}

XfieldsMap readUserProfileXfields(const Json& value) { return readMapOrText(value, false); }

XfieldsMap readUserAccountXfields(const Json& value) { return readMapOrText(value, true); }

std::optional<QString> firstXfield(const XfieldsMap& xf, std::initializer_list<const char*> fieldNames) {
    for (const char* name : fieldNames) {
        const auto it = xf.constFind(QString::fromLatin1(name));
        if (it != xf.constEnd()) return *it;
    }
    return std::nullopt;
}

Json firstOfMapThenXfields(const Json& map, std::initializer_list<std::string_view> keys, const XfieldsMap& xf,
                           std::initializer_list<const char*> fieldNames) {
    for (std::string_view key : keys) {
        const Json& value = jsonValueAt(map, key);
        if (!value.is_null()) return value;
    }
    if (const auto field = firstXfield(xf, fieldNames)) return toJson(*field);
    return Json();
}

}  // namespace quorvinel
