#include "core/composer/composer_menu_items.h"

#include "core/messages/message_plain_text.h"
#include "core/values/ecma_regex.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QStringList>

#include <algorithm>

namespace quorvinel {

using Kind = ComposerMenuItemKind;

std::vector<ComposerMenuItem> orderComposerMenuItems(const std::vector<ComposerMenuItem>& items) {
    std::vector<const ComposerMenuItem*> kept;
    for (const ComposerMenuItem& item : items) {
        if (item.kind == Kind::Custom || item.kind == Kind::Share) continue;
        const QString label = item.label ? trimmedText(*item.label).toLower() : QString();
        if (label == u"share" || label == u"поделиться" || label == u"поділитися") continue;
        kept.push_back(&item);
    }
    std::vector<ComposerMenuItem> out;
    std::vector<bool> taken(kept.size(), false);
    for (Kind kind : {Kind::SelectAll, Kind::Cut, Kind::Copy, Kind::Paste, Kind::Delete, Kind::SearchWeb, Kind::LookUp,
                      Kind::ScanText}) {
        for (size_t i = 0; i < kept.size(); ++i) {
            if (taken[i] || kept[i]->kind != kind) continue;
            taken[i] = true;
            out.push_back(*kept[i]);
            break;
        }
    }
    for (size_t i = 0; i < kept.size(); ++i)
        if (!taken[i]) out.push_back(*kept[i]);
    return out;
}

std::vector<ComposerMenuItem> addDeleteMenuItem(const std::vector<ComposerMenuItem>& items) {
    auto has = [&items](Kind kind) {
        return std::find_if(items.begin(), items.end(), [kind](const ComposerMenuItem& i) { return i.kind == kind; });
    };
    if (has(Kind::Delete) != items.end()) return items;
    std::vector<ComposerMenuItem> out = items;
    const ComposerMenuItem added{Kind::Delete, QStringLiteral("Удалить"), {}};
    if (auto copy = has(Kind::Copy); copy != items.end()) {
        out.insert(out.begin() + (copy - items.begin()) + 1, added);
    } else if (auto paste = has(Kind::Paste); paste != items.end()) {
        out.insert(out.begin() + (paste - items.begin()), added);
    } else {
        out.push_back(added);
    }
    return out;
}

QString composerMenuItemLabel(const ComposerMenuItem& item, const QString& platformLabel) {
    if (item.kind == Kind::Cut) return QStringLiteral("Очистить");
    const QString platform = trimmedText(platformLabel);
    if (!platform.isEmpty()) return platform;
    switch (item.kind) {
    case Kind::Cut: return QStringLiteral("Очистить");
    case Kind::Copy: return QStringLiteral("Копировать");
    case Kind::Paste: return QStringLiteral("Вставить");
    case Kind::SelectAll: return QStringLiteral("Выбрать все");
    case Kind::Delete: return QStringLiteral("Удалить");
    case Kind::LookUp: return QStringLiteral("Найти");
    case Kind::SearchWeb: return QStringLiteral("Искать");
    case Kind::Share: return QStringLiteral("Поделиться");
    case Kind::ScanText: return QStringLiteral("Сканировать текст");
    case Kind::Custom: break;
    }
    return item.label.value_or(QString());
}

std::optional<ComposerEdit> clearMessageFormatting(const ComposerTextState& state) {
    static const QRegularExpression openingBefore =
        ecmaRegex(uR"(\[(b|i|u|s|strike|quote|code|mono|spoiler|url)(?:=[^\]]*)?\]$)", EcmaRegexFlag::IgnoreCase);
    static const QRegularExpression marker = ecmaRegex(uR"(^\s*(?:•\s+|[-*]\s+|\d+[\.)]\s+))");
    static const QRegularExpression indent = ecmaRegex(uR"(^(?: {2,}|\t+))");
    const QString& text = state.text;
    if (text.isEmpty()) return std::nullopt;
    auto [start, end] = MessageFormatting(state).normalizedSelection();
    if (start == end) {
        start = 0;
        end = text.size();
    } else {
        for (;;) {
            const QRegularExpressionMatch open = openingBefore.match(QStringView(text).left(start));
            if (!open.hasMatch()) break;
            const QString close = QStringLiteral("[/") + open.captured(1) + u']';
            if (!QStringView(text).mid(end).startsWith(close, Qt::CaseInsensitive)) break;
            start = open.capturedStart();
            end += close.size();
        }
    }
    QString replacement = bbcodeToPlainText(text.mid(start, end - start), false);
    if (!replacement.isEmpty()) {
        QStringList lines = replacement.split(u'\n');
        for (QString& line : lines) {
            line.remove(marker);
            line.remove(indent);
        }
        replacement = lines.join(u'\n');
    }
    const qsizetype newLength = text.size() - (end - start) + replacement.size();
    return ComposerEdit{start, end, replacement, std::min(start + replacement.size(), newLength)};
}

bool copySelectionToClipboard(const ComposerTextState& state) {
    const QString selected = MessageFormatting(state).selectedText();
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (selected.isEmpty() || !clipboard) return false;
    clipboard->setText(selected);
    return true;
}

std::optional<ComposerEdit> deleteSelection(const ComposerTextState& state) {
    const auto [start, end] = MessageFormatting(state).normalizedSelection();
    if (start == end) return std::nullopt;
    return ComposerEdit{start, end, QString(), start};
}

}  // namespace quorvinel
