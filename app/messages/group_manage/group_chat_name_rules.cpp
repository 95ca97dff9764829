#include "messages/group_manage/group_chat_name_rules.h"

#include "core/messages/photo_attachments.h"
#include "core/values/ecma_regex.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace quorvinel {
namespace {

bool isAllowedNameChar(QChar c) {
    const char16_t u = c.unicode();
    if (u == u' ') return true;
    if ((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z')) return true;
    if ((u >= u'А' && u <= u'Я') || (u >= u'а' && u <= u'я') || u == u'Ё' || u == u'ё') return true;
    return u == u'І' || u == u'і' || u == u'Ї' || u == u'ї' || u == u'Є' || u == u'є' || u == u'Ґ' || u == u'ґ';
}

}  // namespace

QString collapseGroupChatName(const QString& text) {
    static const QRegularExpression spaces = ecmaRegex(u"\\s+");
    return QString(text).replace(spaces, QStringLiteral(" ")).trimmed();
}

bool isReservedGroupChatName(const QString& folded) {
    const QString lower = collapseGroupChatName(folded).toLower();
    return lower == u"вечерний чатик" || lower == u"вечерний чат";
}

std::optional<QString> validateGroupChatName(const QString& folded) {
    if (folded.isEmpty()) return QStringLiteral("Введите название беседы");
    if (!std::all_of(folded.begin(), folded.end(), isAllowedNameChar)) {
        return QStringLiteral("Название беседы может содержать только буквы, цифры и пробелы");
    }
    if (isReservedGroupChatName(folded)) return QStringLiteral("Название «Вечерний чатик» зарезервировано");
    return std::nullopt;
}

QString chatTitleInputFilter(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (isAllowedNameChar(c)) out += c;
    }
    return out;
}

QString chatTitleFieldEdit(const QString& before, const QString& edited) {
    QString text = edited;
    // One character typed: the edit is `before` with it inserted somewhere.
    if (edited.size() == before.size() + 1) {
        qsizetype at = 0;
        while (at < before.size() && before[at] == edited[at]) ++at;
        const bool oneInserted = QStringView(edited).mid(at + 1) == QStringView(before).mid(at);
        if (oneInserted && edited[at].isLower() && (at == 0 || edited[at - 1].isSpace())) text[at] = edited[at].toUpper();
    }
    return chatTitleInputFilter(text);
}

std::optional<QString> detectChatAvatarFormat(const QByteArray& bytes, const QString& fileName) {
    const std::optional<QString> mime = detectImageMimeType(bytes, fileName);
    if (!mime) return std::nullopt;
    if (*mime == u"image/jpeg") return QStringLiteral("jpg");
    if (*mime == u"image/png") return QStringLiteral("png");
    if (*mime == u"image/webp") return QStringLiteral("webp");
    return std::nullopt;
}

ChatAvatarPick readChatAvatarFile(const QString& path, const QString& fileName, QByteArray bytes) {
    ChatAvatarPick pick;
    if (bytes.isEmpty()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            pick.failure = QStringLiteral("Не удалось прочитать изображение");
            return pick;
        }
        bytes = file.readAll();
    }
    if (bytes.isEmpty()) {
        pick.failure = QStringLiteral("Не удалось прочитать изображение");
        return pick;
    }
    const std::optional<QString> format = detectChatAvatarFormat(bytes, fileName.isEmpty() ? path : fileName);
    if (!format) {
        pick.failure = QStringLiteral("Разрешены только JPG, JPEG, PNG и WEBP");
        return pick;
    }
    pick.bytes = std::move(bytes);
    pick.extension = *format;
    return pick;
}

}  // namespace quorvinel
