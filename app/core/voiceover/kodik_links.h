#pragma once

// Player links of the voice-over player service: cleaning the many shapes a
// link arrives in (BBCode, quotes, bare hosts, "//" links), inspecting them,
// and composing the URL the player page loads. Pure functions; none fails.

#include "core/voiceover/kodik_catalog.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace quorvinel {

using KodikQueryPairs = QList<QPair<QString, QString>>;

// The settings of the player service (build-time, environment overrides).
QString kodikPartnerId();
QStringList kodikHostFragments();
QString kodikServiceDefaultDomain();
QString kodikWrapperHostLabel();

// Keys that make the page resume, jump or reload, and the keys
// composeKodikPlayerUrl writes itself; compared lower-cased.
const QStringList& kodikResumeParamKeys();
const QStringList& kodikManagedParamKeys();

// Whether `host` is one of the player service's hosts: equal to a host
// fragment or a subdomain of one (whole labels only).
bool isKodikPlayerHost(const QString& host);

QString normalizeKodikLink(const QString& text);
// The cleaned link when it has a scheme and a non-empty host.
std::optional<QUrl> parseKodikLinkUri(const QString& text);
std::optional<QString> kodikLinkHostKey(const QString& text);
QString kodikLinkUid(const QString& text);
QString onlyTranslationsOf(const QString& text);
bool isPlayerLinkPath(const QString& path);
bool isSameHostFamily(const QString& a, const QString& b);
QString sanitizeKodikParam(const QString& text);

// The query of `url` as decoded pairs, in order, repeated keys kept ("+" is
// a space, as forms write it).
KodikQueryPairs kodikQueryPairs(const QUrl& url);
// `url` with exactly `pairs` as its query, each key and value encoded by
// hand: unreserved characters kept, a space as "+", every other UTF-8 byte
// as %XX.
QString replaceKodikQuery(const QUrl& url, const KodikQueryPairs& pairs);
// One query key or value in the encoding replaceKodikQuery writes, and back
// ("+" read as a space; a malformed escape such as "%zz" stays literal).
QString encodeKodikQueryComponent(const QString& text);
QString decodeKodikQueryComponent(const QString& text);

QString withKodikPartnerUid(const QString& link, const QString& partnerId);
QString composeKodikPlayerUrl(const QString& link, qint64 episode, qint64 season, const QString& translationId,
                              const QString& partnerId, qint64 startPositionSeconds = 0);
QString buildKodikPlayerUrl(const QStringList& candidates, qint64 episode, qint64 season,
                            const QString& translationId, const QString& partnerId, qint64 startPositionSeconds = 0);

QString effectiveKodikPartnerUid(const KodikCatalog* catalog);
KodikCatalog buildLocalFallbackCatalog(qint64 postId, const QString& link, qint64 episodeCount,
                                       const KodikWatchProgress* progress, const QString& sourceTag);
KodikCatalog fillMissingKodikEpisodes(const KodikCatalog& catalog, const KodikWatchProgress* progress,
                                      const QString& titleKodikLink, qint64 titleEpisodeCount);

}  // namespace quorvinel
