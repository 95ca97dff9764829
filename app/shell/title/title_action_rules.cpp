#include "shell/title/title_action_rules.h"

#include "core/texts/translate.h"
#include "shell/title/title_page_rules.h"

namespace quorvinel {
namespace {

const QColor kAccent(0x4A, 0x90, 0xFF);

QString escaped(const QString& text) { return text.toHtmlEscaped(); }

// The rest of a title after its linked part: the year bold in the accent.
QString yearRuns(const QString& rest, const std::optional<QString>& year, const QColor& accent) {
    if (rest.isEmpty()) return {};
    const qsizetype at = year && !year->isEmpty() ? rest.indexOf(*year) : -1;
    if (at < 0) return escaped(rest);
    QString out;
    if (at > 0) out += escaped(rest.left(at));
    out += QStringLiteral("<b><font color=\"%1\">%2</font></b>").arg(accent.name(), escaped(*year));
    const QString after = rest.mid(at + year->size());
    if (!after.isEmpty()) out += escaped(after);
    return out;
}

}  // namespace

ListStatusStyle listStatusStyleOf(int code) {
    switch (code) {
    case 1: return {QStringLiteral("check_circle"), QColor(0x44, 0xC7, 0x8A)};
    case 2: return {QStringLiteral("block"), QColor(0xFF, 0x6B, 0x78)};
    case 3: return {QStringLiteral("pause_circle_filled"), QColor(0xFF, 0xB4, 0x4B)};
    case 4: return {QStringLiteral("schedule"), QColor(0x8C, 0x7B, 0xFF)};
    case 5: return {QStringLiteral("replay_circle_filled"), QColor(0x49, 0xC7, 0xE5)};
    case 6: return {QStringLiteral("play_circle_filled"), kAccent};
    default: return {QStringLiteral("add"), kAccent};
    }
}

ListStatusStyle listStatusCardStyleOf(int code) {
    switch (code) {
    case 6: return {QStringLiteral("play_circle_filled"), QColor(0x45, 0xC7, 0xF5)};
    case 4: return {QStringLiteral("bookmark_added"), QColor(0x6C, 0xA8, 0xFF)};
    case 3: return {QStringLiteral("pause_circle_filled"), QColor(0xFF, 0xB4, 0x54)};
    case 1: return {QStringLiteral("check_circle"), QColor(0x44, 0xC9, 0x89)};
    case 2: return {QStringLiteral("remove_circle"), QColor(0xFF, 0x6B, 0x78)};
    case 5: return {QStringLiteral("replay_circle_filled"), QColor(0x55, 0xD6, 0xC4)};
    default: return {QStringLiteral("add"), kAccent};
    }
}

QList<ListStatusSheetRow> listStatusSheetRows(int currentStatus) {
    static const std::pair<int, const char*> kRows[] = {{6, "play_circle_outline"}, {4, "schedule"},
                                                        {3, "pause_circle_outline"}, {1, "check_circle_outline"},
                                                        {2, "block"}, {5, "repeat"}};
    QList<ListStatusSheetRow> rows;
    for (const auto& [code, icon] : kRows) {
        rows << ListStatusSheetRow{code, translateText(listStatusLabelFor(code)), QString::fromLatin1(icon), false};
    }
    if (currentStatus != 0) {
        rows << ListStatusSheetRow{0, translateText(QStringLiteral("Удалить из моего списка")),
                                   QStringLiteral("delete"), true};
    }
    return rows;
}

QString topPositionLabel(qint64 position) {
    if (position >= 1 && position <= 3) {
        return translateTextWith(QStringLiteral("{position} место"), {{QStringLiteral("position"), position}});
    }
    return u'#' + QString::number(position) + u' ' + translateText(QStringLiteral("место"));
}

TopPositionMedalStyle topPositionMedalStyle(bool dark, qint64 position, const QColor& primary) {
    TopPositionMedalStyle s;
    const auto tint = [](const QColor& c, double alpha) {
        QColor t = c;
        t.setAlphaF(float(alpha));
        return t;
    };
    switch (position) {
    case 1: s.main = QColor(0xFF, 0xC8, 0x3D); s.glowBlur = 18; break;
    case 2: s.main = QColor(0xC9, 0xD4, 0xE6); s.glowBlur = 16; break;
    case 3: s.main = QColor(0xCF, 0x8E, 0x5A); s.glowBlur = 16; break;
    default: break;
    }
    if (s.glowBlur > 0) {
        s.medal = true;
        s.background = tint(s.main, dark ? 0.16 : 0.14);
        s.badgeFill = tint(s.main, dark ? 0.30 : 0.24);
        s.badgeText = dark ? s.main.lighter(115) : s.main.darker(170);
        return s;
    }
    s.main = primary;
    s.background = dark ? QColor(0x13, 0x23, 0x3D) : QColor(0xEE, 0xF4, 0xFF);
    s.badgeFill = dark ? QColor(0x1B, 0x33, 0x57) : QColor(0xDC, 0xE8, 0xFB);
    s.badgeText = dark ? QColor(0xCF, 0xE0, 0xFF) : QColor(0x2A, 0x5C, 0xA8);
    return s;
}

WatchOrderRow buildWatchOrderRow(int index, const FranchiseEntry& entry, qint64 currentId, const QColor& accent) {
    WatchOrderRow row;
    row.number = index + 1;
    row.hasLink = entry.url && !entry.url->trimmed().isEmpty();
    row.resolvable = row.hasLink && entry.postId && *entry.postId > 0;
    row.current = row.resolvable && *entry.postId == currentId;
    row.tappable = row.resolvable && !row.current;

    const QString title = entry.title.trimmed();
    QString rest = title;
    QString runs;
    const QString linkText = entry.linkedTitle.value_or(QString()).trimmed();
    if (entry.url && !linkText.isEmpty()) {
        const qsizetype at = title.indexOf(linkText, 0, Qt::CaseInsensitive);
        if (at >= 0) {
            const QString before = title.left(at);
            if (!before.trimmed().isEmpty()) runs += escaped(before);
            runs += QStringLiteral("<b>%1</b>").arg(escaped(title.mid(at, linkText.size())));
            rest = title.mid(at + linkText.size());
        }
    }
    row.richTitle = runs + yearRuns(rest, entry.year, accent);

    if (row.current) {
        row.status = translateText(QStringLiteral("Текущий тайтл"));
        row.icon = QStringLiteral("check_circle");
    } else if (!row.resolvable) {
        row.status = translateText(row.hasLink ? QStringLiteral("Ссылка не распознана") : QStringLiteral("Нет в базе"));
        row.icon = QStringLiteral("block");
    } else {
        row.icon = QStringLiteral("chevron_right");
    }
    return row;
}

QVariantMap TitleActionRules::listStatusStyle(int code) const {
    const ListStatusStyle s = listStatusStyleOf(code);
    return {{QStringLiteral("icon"), s.icon}, {QStringLiteral("color"), s.color}};
}

QVariantMap TitleActionRules::listStatusCardStyle(int code) const {
    const ListStatusStyle s = listStatusCardStyleOf(code);
    return {{QStringLiteral("icon"), s.icon}, {QStringLiteral("color"), s.color}};
}

QString TitleActionRules::topPositionLabel(double position) const {
    return quorvinel::topPositionLabel(qint64(position));
}

QVariantMap TitleActionRules::topPositionMedalStyle(bool dark, double position, const QColor& primary) const {
    const TopPositionMedalStyle s = quorvinel::topPositionMedalStyle(dark, qint64(position), primary);
    return {{QStringLiteral("main"), s.main},           {QStringLiteral("background"), s.background},
            {QStringLiteral("badgeFill"), s.badgeFill}, {QStringLiteral("badgeText"), s.badgeText},
            {QStringLiteral("medal"), s.medal},         {QStringLiteral("glowBlur"), s.glowBlur}};
}

bool TitleActionRules::listAddPromptShowsSupportingText(double width, double textScale) const {
    return width >= 236 && textScale <= 1.2;
}

}  // namespace quorvinel

#include "moc_title_action_rules.cpp"
