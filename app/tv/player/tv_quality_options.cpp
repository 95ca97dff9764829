#include "tv/player/tv_quality_options.h"

#include "core/texts/translate.h"
#include "core/values/ecma_regex.h"
#include "player/sources/media_links.h"
#include "player/sources/media_source_resolution.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace quorvinel::tv {
namespace {

constexpr int kMissingHeightLast = 100000;

QString autoLabel() { return translateText(QStringLiteral("Авто")); }

QString& rememberedKey() {
    static QString key;
    return key;
}

QList<TvQualityOption> sorted(QList<TvQualityOption> options) {
    std::stable_sort(options.begin(), options.end(), compareTvQualityOptions);
    return options;
}

std::optional<int> wholeNumber(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

}  // namespace

QString tvQualityKey(const TvQualityOption& option) {
    if (option.isAuto) return QStringLiteral("auto");
    if (option.height && *option.height >= 1) return QString::number(*option.height);
    return trimmedText(option.label).toLower();
}

bool compareTvQualityOptions(const TvQualityOption& a, const TvQualityOption& b) {
    const int ha = a.height.value_or(kMissingHeightLast);
    const int hb = b.height.value_or(kMissingHeightLast);
    if (ha != hb) return ha < hb;
    return a.label < b.label;
}

QString lastTvQualityKey() { return rememberedKey(); }
void setLastTvQualityKey(const QString& key) { rememberedKey() = key; }

QList<TvQualityOption> parseTvQualityOptions(const QString& body, const QUrl& masterUrl) {
    static const QRegularExpression resolution(QStringLiteral(R"(RESOLUTION=\d+x(\d+))"));
    QList<TvQualityOption> options;
    QHash<QString, qsizetype> placeOf;
    std::optional<QString> pending;
    for (const QString& raw : body.split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1String("#EXT-X-STREAM-INF"))) {
            pending = line;
            continue;
        }
        if (line.isEmpty() || line.startsWith(u'#') || !pending) continue;
        const QString url = masterUrl.resolved(QUrl(line)).toString();
        TvQualityOption option;
        option.url = url;
        if (const QRegularExpressionMatch m = resolution.match(*pending); m.hasMatch()) {
            option.height = m.captured(1).toInt();
        }
        option.label = option.height && *option.height >= 1 ? QString::number(*option.height) + u'p'
                                                             : translateText(QStringLiteral("Поток"));
        if (const auto it = placeOf.constFind(url); it != placeOf.constEnd()) {
            options[*it] = option;
        } else {
            placeOf.insert(url, options.size());
            options.append(option);
        }
        pending.reset();
    }
    options = sorted(std::move(options));
    options.append({autoLabel(), masterUrl.toString(), std::nullopt, true});
    return options;
}

Task<QList<TvQualityOption>> loadTvQualityOptions(QString url) {
    // A source already on a player mirror stays there: moved onto the
    // preferred mirror, a fallback's source on another mirror would offer
    // the variants of the mirror that just failed.
    const QString link = player::normalizeMediaLink(url, player::playerMirrorIndexOf(url));
    const QUrl master(link, QUrl::StrictMode);
    if (!link.toLower().contains(QLatin1String(".m3u8")) || !master.isValid() || master.isRelative()) {
        co_return QList<TvQualityOption>{};
    }
    const std::optional<QString> body = co_await player::fetchMasterPlaylistText(master);
    if (!body) co_return QList<TvQualityOption>{};
    co_return parseTvQualityOptions(*body, master);
}

std::optional<TvQualityOption> chooseTvQuality(const QList<TvQualityOption>& options,
                                               const std::optional<TvQualityOption>& preferred,
                                               const QString& defaultSetting) {
    if (options.isEmpty()) return std::nullopt;
    if (preferred) {
        const QString key = tvQualityKey(*preferred);
        for (const TvQualityOption& option : options) {
            if (tvQualityKey(option) == key || option.label == preferred->label) return option;
        }
    }
    return defaultTvQuality(options, lastTvQualityKey(), defaultSetting);
}

std::optional<TvQualityOption> defaultTvQuality(const QList<TvQualityOption>& options, const QString& remembered,
                                                const QString& defaultSetting) {
    if (options.isEmpty()) return std::nullopt;
    QList<TvQualityOption> plain;
    for (const TvQualityOption& option : options) {
        if (!option.isAuto) plain.append(option);
    }
    const QString key = remembered.trimmed();
    if (!key.isEmpty()) {
        for (const TvQualityOption& option : options) {
            if (tvQualityKey(option) == key) return option;
        }
        if (key == u"auto") {
            for (const TvQualityOption& option : options) {
                if (option.isAuto) return option;
            }
            return options.first();
        }
        if (const std::optional<int> height = wholeNumber(key); height && !plain.isEmpty()) {
            return nearestQualityAtLeast(plain, *height);
        }
    }
    if (const std::optional<int> height = wholeNumber(defaultSetting.trimmed().toLower());
        height && !plain.isEmpty()) {
        return nearestQualityAtLeast(plain, *height);
    }
    if (plain.isEmpty()) return options.first();
    return sorted(plain).last();
}

std::optional<TvQualityOption> nearestQualityAtLeast(const QList<TvQualityOption>& options, int height) {
    if (options.isEmpty()) return std::nullopt;
    const QList<TvQualityOption> ordered = sorted(options);
    for (const TvQualityOption& option : ordered) {
        if (option.height.value_or(0) >= height) return option;
    }
    return ordered.last();
}

std::optional<TvQualityOption> pickFallbackQuality(const QList<TvQualityOption>& options,
                                                   const std::optional<TvQualityOption>& failed,
                                                   const QString& currentMediaUrl) {
    QList<TvQualityOption> candidates;
    for (const TvQualityOption& option : options) {
        if (!option.isAuto && !option.url.trimmed().isEmpty()) candidates.append(option);
    }
    if (candidates.isEmpty()) return std::nullopt;
    candidates = sorted(std::move(candidates));

    const QString f = (failed && !failed->url.isEmpty() ? failed->url : currentMediaUrl).trimmed();
    const QString failedKey = failed ? tvQualityKey(*failed) : QString();
    qsizetype at = -1;
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        const bool sameUrl = !f.isEmpty() && candidates[i].url.trimmed() == f;
        const bool sameKey = failed && tvQualityKey(candidates[i]) == failedKey;
        if (sameUrl || sameKey) {
            at = i;
            break;
        }
    }
    if (failed && failed->height && *failed->height >= 1) {
        for (qsizetype i = candidates.size() - 1; i >= 0; --i) {
            if (candidates[i].height.value_or(kMissingHeightLast) < *failed->height && candidates[i].url != f) {
                return candidates[i];
            }
        }
    }
    if (at > 0) return candidates[at - 1];
    if (failed && !failed->isAuto) return std::nullopt;
    for (const TvQualityOption& option : candidates) {
        const int h = option.height.value_or(0);
        if (h >= 1 && h <= 720 && option.url != f) return option;
    }
    for (const TvQualityOption& option : candidates) {
        if (option.url != f) return option;
    }
    return std::nullopt;
}

player::QualityVariant toQualityVariant(const TvQualityOption& option) { return {option.label, option.url}; }

TvQualityOption tvQualityOptionFrom(const player::QualityVariant& variant) {
    static const QRegularExpression heightLabel(QStringLiteral(R"(^(\d+)p$)"));
    TvQualityOption option{variant.label, variant.url, std::nullopt, variant.label == autoLabel()};
    if (const QRegularExpressionMatch m = heightLabel.match(variant.label); m.hasMatch() && !option.isAuto) {
        option.height = m.captured(1).toInt();
    }
    return option;
}

QList<TvQualityOption> tvQualityOptionsFrom(const QList<player::QualityVariant>& variants) {
    QList<TvQualityOption> options;
    for (const player::QualityVariant& variant : variants) options.append(tvQualityOptionFrom(variant));
    return options;
}

}  // namespace quorvinel::tv
