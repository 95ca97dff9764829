#include "shell/title/title_taxonomy.h"

#include "core/texts/translate.h"
#include "core/values/ecma_regex.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace quorvinel {
namespace {

bool isTypeCategoryId(qint64 id) { return id == 9 || id == 10 || id == 17; }

bool isGenreCategoryId(qint64 id) {
    return id == 19 || (id >= 21 && id <= 45) || id == 47 || id == 49 || id == 50 || id == 105 || id == 107 ||
           id == 310;
}

bool isThemeCategoryId(qint64 id) {
    return id == 20 || id == 104 || id == 106 || (id >= 108 && id <= 181) || (id >= 183 && id <= 309) ||
           (id >= 311 && id <= 318) || (id >= 320 && id <= 326) || id == 328;
}

const QRegularExpression& whitespaceRuns() {
    static const QRegularExpression re = ecmaRegex(u"\\s+");
    return re;
}

QString singleBlanks(const QString& text) { return QString(text).replace(whitespaceRuns(), QStringLiteral(" ")).trimmed(); }

QString fullWidthBracketsAsPlain(QString text) {
    return text.replace(QChar(0xFF08), u'(').replace(QChar(0xFF09), u')');
}

QStringList trimmedParts(const QString& text, const QRegularExpression& separators) {
    QStringList parts;
    for (const QString& part : text.split(separators)) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty()) parts << trimmed;
    }
    return parts;
}

bool isYearName(const QString& name, const QString& year) {
    static const QRegularExpression fourDigits = ecmaRegex(u"^\\d{4}$");
    return fourDigits.match(name).hasMatch() && name == year;
}

QString categoryFallbackName(qint64 id) {
    return translateTextWith(QStringLiteral("Категория {id}"), {{QStringLiteral("id"), id}});
}

QVariant optionalId(const std::optional<qint64>& id) { return id ? QVariant(double(*id)) : QVariant(); }

}  // namespace

QString titleMetaChipIconName(TitleMetaChipIcon icon) {
    switch (icon) {
    case TitleMetaChipIcon::Calendar: return QStringLiteral("calendar_today");
    case TitleMetaChipIcon::Tv: return QStringLiteral("live_tv");
    case TitleMetaChipIcon::Info: return QStringLiteral("info_outline");
    case TitleMetaChipIcon::Episodes: return QStringLiteral("video_library");
    case TitleMetaChipIcon::Clock: return QStringLiteral("schedule");
    }
    return QStringLiteral("info_outline");
}

QVariantMap TitleTaxonomy::toVariant() const {
    QVariantList meta;
    for (const TitleMetaChip& chip : metaChips) {
        meta << QVariantMap{{QStringLiteral("key"), chip.key},
                            {QStringLiteral("icon"), titleMetaChipIconName(chip.icon)},
                            {QStringLiteral("label"), chip.label},
                            {QStringLiteral("categoryId"), optionalId(chip.categoryId)},
                            {QStringLiteral("categoryName"), chip.categoryName}};
    }
    const auto chips = [](const QList<TaxonomyChip>& list) {
        QVariantList out;
        for (const TaxonomyChip& chip : list) {
            out << QVariantMap{{QStringLiteral("label"), chip.label},
                               {QStringLiteral("categoryId"), optionalId(chip.categoryId)}};
        }
        return out;
    };
    return {{QStringLiteral("metaChips"), meta},
            {QStringLiteral("themes"), chips(themes)},
            {QStringLiteral("genres"), chips(genres)}};
}

QString normalizeTaxonomyText(const QString& text) {
    QString lower = text.toLower();
    lower.replace(QChar(0x0451), QChar(0x0435));  // ё → е
    return singleBlanks(lower);
}

QString categoryDisplayName(const AnimeCategory& category, const CategoryNames& names) {
    if (const QString own = category.name.trimmed(); !own.isEmpty()) return own;
    if (const QString mapped = names.value(category.id).trimmed(); !mapped.isEmpty()) return mapped;
    return categoryFallbackName(category.id);
}

std::optional<TitleTypeCategory> findTitleTypeCategory(const QList<std::pair<AnimeCategory, QString>>& named,
                                                       const CategoryNames& names) {
    for (qint64 id : {10, 9, 17}) {
        for (const auto& [category, displayName] : named) {
            if (category.id != id) continue;
            QString name = displayName.trimmed();
            if (name.isEmpty()) name = names.value(id).trimmed();
            if (name.isEmpty()) name = categoryFallbackName(id);
            return TitleTypeCategory{id, name};
        }
    }
    return std::nullopt;
}

QList<TitleMetaChip> buildTypeChips(const QString& typeText, const std::optional<TitleTypeCategory>& typeCategory) {
    const QString t = fullWidthBracketsAsPlain(singleBlanks(typeText)).trimmed();
    if (t.isEmpty()) return {};
    static const QRegularExpression brackets = ecmaRegex(u"[()]");
    static const QRegularExpression separators = ecmaRegex(u"[,;•]+");
    QStringList parts = trimmedParts(QString(t).replace(brackets, QStringLiteral(",")), separators);
    if (parts.isEmpty()) parts << t;
    QList<TitleMetaChip> chips;
    for (int i = 0; i < parts.size(); ++i) {
        TitleMetaChip chip;
        chip.key = QStringLiteral("type-%1").arg(i);
        chip.label = parts[i];
        const QString normalized = normalizeTaxonomyText(parts[i]);
        if (normalized.contains(u"эп") || normalized.contains(u"сер")) {
            chip.icon = TitleMetaChipIcon::Episodes;
        } else if (normalized.contains(u"мин") || normalized.contains(u"час")) {
            chip.icon = TitleMetaChipIcon::Clock;
        } else {
            chip.icon = i == 0 ? TitleMetaChipIcon::Tv : TitleMetaChipIcon::Info;
        }
        if (i == 0 && typeCategory) {
            chip.categoryId = typeCategory->id;
            chip.categoryName = typeCategory->name;
        }
        chips << chip;
    }
    return chips;
}

TitleTaxonomy buildTaxonomy(const AnimeDetails& title, const CategoryNames& names) {
    const QString year = title.year().value_or(QString()).trimmed();
    const QString type = title.type().value_or(QString()).trimmed();

    QList<std::pair<AnimeCategory, QString>> named;
    for (const AnimeCategory& category : title.categories()) named.append({category, categoryDisplayName(category, names)});

    std::optional<qint64> yearCategory;
    if (!year.isEmpty()) {
        for (const auto& [category, displayName] : named) {
            if (displayName == year) {
                yearCategory = category.id;
                break;
            }
        }
        if (!yearCategory) {
            // The map has no order of its own: the smallest id wins, so the
            // choice is the same on every build.
            QList<qint64> ids = names.keys();
            std::sort(ids.begin(), ids.end());
            for (qint64 id : ids) {
                if (id > 0 && names.value(id).trimmed() == year) {
                    yearCategory = id;
                    break;
                }
            }
        }
    }

    TitleTaxonomy out;
    const auto pick = [&](auto accepts) {
        QList<TaxonomyChip> chips;
        QSet<QString> seen;
        for (const auto& [category, displayName] : named) {
            const QString normalized = normalizeTaxonomyText(displayName);
            if (normalized.isEmpty() || normalized == u"аниме" || isTypeCategoryId(category.id)) continue;
            if (isYearName(displayName, year) || !accepts(category.id) || seen.contains(normalized)) continue;
            seen.insert(normalized);
            chips << TaxonomyChip{displayName.trimmed(), category.id};
        }
        return chips;
    };
    out.themes = pick(isThemeCategoryId);
    if (out.themes.size() < 2) out.themes = pick([](qint64 id) { return !isGenreCategoryId(id); });

    QSet<QString> themeNames;
    for (const TaxonomyChip& chip : out.themes) themeNames.insert(normalizeTaxonomyText(chip.label));

    QSet<QString> genreNames;
    for (const auto& [category, displayName] : named) {
        if (!isGenreCategoryId(category.id)) continue;
        const QString normalized = normalizeTaxonomyText(displayName);
        if (normalized.isEmpty() || themeNames.contains(normalized) || genreNames.contains(normalized)) continue;
        genreNames.insert(normalized);
        out.genres << TaxonomyChip{displayName.trimmed(), category.id};
    }
    if (out.genres.isEmpty()) {
        static const QRegularExpression separators = ecmaRegex(u"[,;/|\\n\\r•]+");
        for (const QString& part : title.genre().value_or(QString()).split(separators)) {
            const QString label = part.trimmed();
            const QString normalized = normalizeTaxonomyText(label);
            if (normalized.isEmpty() || themeNames.contains(normalized) || genreNames.contains(normalized)) continue;
            genreNames.insert(normalized);
            out.genres << TaxonomyChip{label, std::nullopt};
        }
    }

    if (!year.isEmpty()) {
        TitleMetaChip chip{QStringLiteral("year"), TitleMetaChipIcon::Calendar, year, yearCategory, QString()};
        if (yearCategory) chip.categoryName = year;
        out.metaChips << chip;
    }
    out.metaChips << buildTypeChips(type, findTitleTypeCategory(named, names));
    return out;
}

TitleTypeMetadata parseTitleTypeMetadata(const AnimeDetails& title) {
    static const QRegularExpression episodeCount = ecmaRegex(
        u"(\\d+)\\s*(?:эп(?:изод(?:а|ов)?)?|сер(?:ия|ии|ий)?|episodes?|eps?)\\.?", EcmaRegexFlag::IgnoreCase);
    static const QRegularExpression duration = ecmaRegex(
        u"(\\d+(?:[.,]\\d+)?)\\s*(мин(?:ут[а-я]*)?|час(?:а|ов)?|minutes?|hours?)\\.?", EcmaRegexFlag::IgnoreCase);
    static const QRegularExpression countLike =
        ecmaRegex(u"\\d+\\s*(?:эп|сер|мин|час|episodes?|eps?|minutes?|hours?)", EcmaRegexFlag::IgnoreCase);
    static const QRegularExpression brackets = ecmaRegex(u"[()]");
    static const QRegularExpression labelSeparators = ecmaRegex(u"[,;•/|]+");

    const QString t = singleBlanks(title.type().value_or(QString()));
    TitleTypeMetadata out;

    qint64 count = title.episodes().size();
    if (const QRegularExpressionMatch m = episodeCount.match(t); m.hasMatch()) {
        bool ok = false;
        const qint64 parsed = m.captured(1).toLongLong(&ok);
        if (ok) count = parsed;
    }
    if (count >= 1) {
        out.episodesText = translateTextWith(episodeCountTemplate(count), {{QStringLiteral("count"), count}});
    }

    if (const QRegularExpressionMatch m = duration.match(t); m.hasMatch()) {
        const QString unitTemplate = isHourUnit(m.captured(2)) ? QStringLiteral("{value} ч.") : QStringLiteral("{value} мин.");
        out.durationText = translateTextWith(unitTemplate, {{QStringLiteral("value"), m.captured(1)}});
    }

    const QString bracketless = fullWidthBracketsAsPlain(t).replace(brackets, QStringLiteral(","));
    for (const QString& part : trimmedParts(bracketless, labelSeparators)) {
        if (countLike.match(part).hasMatch()) continue;
        out.typeLabel = part;
        break;
    }
    out.year = title.year().value_or(QString()).trimmed();
    out.film = isFilmTypeLabel(out.typeLabel) ||
               std::any_of(title.categories().begin(), title.categories().end(),
                           [](const AnimeCategory& c) { return c.id == 9; });
    return out;
}

bool isFilmTypeLabel(const QString& label) {
    const QString text = singleBlanks(label.toLower());
    if (text.isEmpty()) return false;
    for (QStringView word : {u"movie", u"film", u"фильм", u"полнометраж"}) {
        if (text.contains(word)) return true;
    }
    return false;
}

bool isHourUnit(const QString& unit) {
    const QString lower = unit.toLower();
    return lower.startsWith(u"час") || lower.startsWith(u"hour");
}

QString stripEpisodeWord(const QString& label) {
    static const QRegularExpression trailingWord = ecmaRegex(
        u"\\s*(?:сер(?:ия|ии|ий)?|эп(?:изод(?:а|ов)?)?|episodes?|eps?)\\.?$", EcmaRegexFlag::IgnoreCase);
    const QString s = singleBlanks(label);
    if (s.isEmpty()) return QString();
    const QRegularExpressionMatch m = trailingWord.match(s);
    if (!m.hasMatch()) return s;
    const QString left = (s.left(m.capturedStart()) + s.mid(m.capturedEnd())).trimmed();
    return left.isEmpty() ? s : left;
}

QString episodeCountTemplate(qint64 n) {
    return russianPluralForm(n, QStringLiteral("{count} эпизод"), QStringLiteral("{count} эпизода"),
                             QStringLiteral("{count} эпизодов"));
}

}  // namespace quorvinel
