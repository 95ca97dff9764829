#include "core/composer/message_formatting.h"

#include "core/bbcode/bbcode_tags.h"
#include "core/values/ecma_regex.h"

#include <QStringList>

#include <algorithm>

namespace quorvinel {

QString appliedText(const QString& text, const ComposerEdit& edit) {
    QString out = text;
    out.replace(edit.start, edit.end - edit.start, edit.replacement);
    return out;
}

std::pair<qsizetype, qsizetype> MessageFormatting::normalizedSelection() const {
    const QString& text = state_.text;
    const qsizetype length = text.size();
    if (state_.selectionStart < 0 || state_.selectionEnd < 0) return {length, length};
    qsizetype start = std::clamp<qsizetype>(state_.selectionStart, 0, length);
    qsizetype end = std::clamp<qsizetype>(state_.selectionEnd, 0, length);
    if (start > end) std::swap(start, end);
    // Never split a surrogate pair: the tags go around the whole character.
    auto inPair = [&text](qsizetype at) {
        return at > 0 && at < text.size() && text.at(at - 1).isHighSurrogate() && text.at(at).isLowSurrogate();
    };
    if (inPair(start)) --start;
    if (inPair(end)) ++end;
    return {start, end};
}

QString MessageFormatting::selectedText() const {
    const auto [start, end] = normalizedSelection();
    return state_.text.mid(start, end - start);
}

ComposerEdit MessageFormatting::wrapSelection(const QString& open, const QString& close) const {
    const auto [start, end] = normalizedSelection();
    const QString inner = start == end ? QString() : state_.text.mid(start, end - start);
    const QString inserted = open + inner + close;
    const qsizetype caret = start == end ? start + open.size() : start + inserted.size();
    return {start, end, inserted, caret};
}

std::optional<ComposerEdit> MessageFormatting::insertLink(const QString& address) const {
    QString target = normalizeLinkAddress(address);
    if (target.isEmpty()) return std::nullopt;
    // A "]" would end the tag early and spill the rest into the message.
    target.replace(u']', QStringLiteral("%5D"));
    const auto [start, end] = normalizedSelection();
    const QString selected = state_.text.mid(start, end - start);
    const QString linkText = start != end ? selected : trimmedText(address);
    const QString shown = trimmedText(linkText).isEmpty() ? target : linkText;
    const QString inserted = QStringLiteral("[url=") + target + u']' + shown + QStringLiteral("[/url]");
    return ComposerEdit{start, end, inserted, start + inserted.size()};
}

std::pair<qsizetype, qsizetype> MessageFormatting::lineBlock() const {
    const auto [start, end] = normalizedSelection();
    const QString& text = state_.text;
    const qsizetype blockStart = start == 0 ? 0 : text.lastIndexOf(u'\n', start - 1) + 1;
    qsizetype blockEnd = text.indexOf(u'\n', end);
    if (blockEnd < 0) blockEnd = text.size();
    return {blockStart, blockEnd};
}

ComposerEdit MessageFormatting::applyListMarkers(bool numbered) const {
    static const QRegularExpression leading = ecmaRegex(uR"(^(\s*))");
    static const QRegularExpression marker = ecmaRegex(uR"(^(?:•\s+|[-*]\s+|\d+[\.)]\s+))");
    const auto [blockStart, blockEnd] = lineBlock();
    QStringList lines = state_.text.mid(blockStart, blockEnd - blockStart).split(u'\n');
    int counter = 1;
    for (QString& line : lines) {
        if (trimmedText(line).isEmpty()) continue;
        const qsizetype indent = leading.match(line).capturedLength(1);
        QString rest = line.mid(indent);
        const QRegularExpressionMatch old = marker.match(rest);
        if (old.hasMatch()) rest.remove(0, old.capturedLength());
        const QString mark = numbered ? QStringLiteral("%1. ").arg(counter++) : QStringLiteral("• ");
        line = line.left(indent) + mark + rest;
    }
    const QString block = lines.join(u'\n');
    return {blockStart, blockEnd, block, blockStart + block.size()};
}

ComposerEdit MessageFormatting::shiftIndent(bool increase) const {
    const auto [blockStart, blockEnd] = lineBlock();
    QStringList lines = state_.text.mid(blockStart, blockEnd - blockStart).split(u'\n');
    for (QString& line : lines) {
        if (increase) {
            line.prepend(QStringLiteral("  "));
        } else if (line.startsWith(QStringLiteral("    "))) {
            line.remove(0, 4);
        } else if (line.startsWith(QStringLiteral("  "))) {
            line.remove(0, 2);
        } else if (line.startsWith(u' ')) {
            line.remove(0, 1);
        }
    }
    const QString block = lines.join(u'\n');
    return {blockStart, blockEnd, block, blockStart + block.size()};
}

std::optional<ComposerEdit> MessageFormatting::editFor(MessageFormatAction action) const {
    auto wrap = [this](const char* tag) {
        const QString name = QString::fromLatin1(tag);
        return wrapSelection(u'[' + name + u']', QStringLiteral("[/") + name + u']');
    };
    switch (action) {
    case MessageFormatAction::Bold: return wrap("b");
    case MessageFormatAction::Italic: return wrap("i");
    case MessageFormatAction::Underline: return wrap("u");
    case MessageFormatAction::Strike: return wrap("s");
    case MessageFormatAction::Quote: return wrap("quote");
    case MessageFormatAction::Monospace: return wrap("code");
    case MessageFormatAction::Spoiler: return wrap("spoiler");
    case MessageFormatAction::Link: return std::nullopt;
    case MessageFormatAction::BulletList: return applyListMarkers(false);
    case MessageFormatAction::NumberedList: return applyListMarkers(true);
    case MessageFormatAction::IndentIncrease: return shiftIndent(true);
    case MessageFormatAction::IndentDecrease: return shiftIndent(false);
    }
    return std::nullopt;
}

bool looksLikeLinkAddress(const QString& text) {
    const QString s = trimmedText(text).toLower();
    if (s.isEmpty()) return false;
    return s.startsWith(QStringLiteral("http://")) || s.startsWith(QStringLiteral("https://")) ||
           s.startsWith(QStringLiteral("www.")) || s.contains(u'.');
}

bool isCompactMenuLayout(QSizeF screen) {
    return screen.width() > screen.height() || screen.height() < 430 || screen.width() < 340;
}

}  // namespace quorvinel
