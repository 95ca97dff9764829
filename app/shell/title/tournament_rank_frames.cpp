#include "shell/title/tournament_rank_frames.h"

#include "core/messages/message_plain_text.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

#include <algorithm>

namespace quorvinel {
namespace {

bool isNameSeparator(QChar c) {
    static const QString separators = QStringLiteral("-_.,'\"`\u00B4\u2019\u2018/\\|:;!?()[]{}<>\u00B7\u2022\u2014\u2013");
    return c.isSpace() || separators.contains(c);
}

bool sharesKey(const QSet<QString>& a, const QSet<QString>& b) {
    for (const QString& key : a)
        if (b.contains(key)) return true;
    return false;
}

QString collapseSlashes(QString path) {
    static const QRegularExpression runs(QStringLiteral("/{2,}"));
    return path.replace(runs, QStringLiteral("/"));
}

// Whether `url` shows the same picture as the one with key `key` and tail `tail`.
bool pictureMatches(const QString& url, const QString& key, const QString& tail) {
    if (key.isEmpty()) return false;
    const QString other = tournamentImageKey(url);
    if (!other.isEmpty() && other == key) return true;
    return !tail.isEmpty() && tournamentImageTail(url) == tail;
}

QString entityKeyOf(const CharacterTournamentHonour& honour) { return honour.entityKey.trimmed().toLower(); }

QStringList distinctEntityKeys(const QList<CharacterTournamentHonour>& honours) {
    QStringList keys;
    for (const CharacterTournamentHonour& honour : honours) {
        const QString key = entityKeyOf(honour);
        if (!key.isEmpty() && !keys.contains(key)) keys.append(key);
    }
    return keys;
}

}  // namespace

QSet<QString> tournamentNameKeys(const QString& text) {
    QString name = stripHtmlToText(text).toLower().trimmed();
    if (name.isEmpty()) return {};
    for (auto [from, to] : {std::pair{u'ё', u'е'}, {u'і', u'и'}, {u'ї', u'и'}, {u'є', u'е'}, {u'ґ', u'г'}})
        name.replace(QChar(from), QChar(to));
    QString spaced;
    spaced.reserve(name.size());
    for (QChar c : name) spaced.append(isNameSeparator(c) ? QChar(u' ') : c);
    QStringList words = spaced.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty()) return {};
    QSet<QString> keys{words.join(QLatin1Char(' '))};
    std::sort(words.begin(), words.end());
    keys.insert(words.join(QLatin1Char(' ')));
    return keys;
}

QString tournamentImageKey(const QString& url) {
    const QString text = stripHtmlToText(url).trimmed().toLower();
    if (text.isEmpty()) return {};
    const QUrl parsed(text, QUrl::StrictMode);
    if (!parsed.isValid()) return text.section(QLatin1Char('?'), 0, 0).section(QLatin1Char('#'), 0, 0);
    return parsed.host().toLower() + collapseSlashes(parsed.path().toLower());
}

QString tournamentImageTail(const QString& url) {
    const QString key = tournamentImageKey(url);
    if (key.isEmpty()) return {};
    const QString tail = key.mid(key.lastIndexOf(QLatin1Char('/')) + 1);
    return tail.size() < 6 ? QString() : tail;
}

int compareCharacterHonours(const CharacterTournamentHonour& a, const CharacterTournamentHonour& b) {
    if (a.place != b.place) return a.place < b.place ? -1 : 1;
    if (a.finishedAt != b.finishedAt) return a.finishedAt > b.finishedAt ? -1 : 1;
    if (a.votesFor != b.votesFor) return a.votesFor > b.votesFor ? -1 : 1;
    if (a.tournamentId != b.tournamentId) return a.tournamentId < b.tournamentId ? -1 : 1;
    return 0;
}

std::optional<CharacterTournamentHonour> matchTournamentEntryByName(const RankFrameCharacter& character,
                                                                    const QList<CharacterTournamentHonour>& honours,
                                                                    const QList<RankFrameCharacter>& others) {
    const QSet<QString> keys = tournamentNameKeys(character.name);
    if (keys.isEmpty()) return std::nullopt;
    QList<CharacterTournamentHonour> candidates;
    for (const CharacterTournamentHonour& honour : honours)
        if (honour.place >= 1 && honour.place <= 30 && sharesKey(keys, tournamentNameKeys(honour.characterName)))
            candidates.append(honour);
    if (candidates.isEmpty()) return std::nullopt;

    const QString imageKey = tournamentImageKey(character.image);
    const QString imageTail = tournamentImageTail(character.image);
    QList<CharacterTournamentHonour> byPicture;
    for (const CharacterTournamentHonour& honour : candidates)
        if (pictureMatches(honour.characterImage, imageKey, imageTail)) byPicture.append(honour);

    // The character itself is in the list once; any other entry of its name is a namesake.
    QList<RankFrameCharacter> namesakes;
    bool selfSkipped = false;
    for (const RankFrameCharacter& other : others) {
        if (!selfSkipped && other == character) {
            selfSkipped = true;
            continue;
        }
        if (sharesKey(keys, tournamentNameKeys(other.name))) namesakes.append(other);
    }
    bool strict = false;
    if (!namesakes.isEmpty()) {
        if (imageKey.isEmpty() || byPicture.isEmpty()) return std::nullopt;
        for (const RankFrameCharacter& other : namesakes)
            if (pictureMatches(other.image, imageKey, imageTail)) return std::nullopt;
        strict = true;
    }

    if (strict || distinctEntityKeys(candidates).size() > 1) {
        if (byPicture.isEmpty()) return std::nullopt;
        const QStringList pictureKeys = distinctEntityKeys(byPicture);
        if (pictureKeys.size() > 1) return std::nullopt;
        if (pictureKeys.size() == 1) {
            QList<CharacterTournamentHonour> sameEntity;
            for (const CharacterTournamentHonour& honour : candidates)
                if (entityKeyOf(honour) == pictureKeys.front()) sameEntity.append(honour);
            candidates = sameEntity;
        } else {
            candidates = byPicture;
        }
    }
    const CharacterTournamentHonour* best = &candidates.front();
    for (const CharacterTournamentHonour& honour : candidates)
        if (compareCharacterHonours(honour, *best) < 0) best = &honour;
    return *best;
}

std::optional<qint64> tournamentRankPlaceOf(const RankFrameCharacter& character,
                                            const QList<CharacterTournamentHonour>& honours,
                                            const QList<RankFrameCharacter>& others) {
    const auto honour = matchTournamentEntryByName(character, honours, others);
    if (!honour) return std::nullopt;
    return honour->place;
}

QString tournamentRankFrameAsset(qint64 place) {
    switch (place) {
    case 1: return QStringLiteral("qrc:/assets/tournament_rank_frames/rank_1_gold.png");
    case 2: return QStringLiteral("qrc:/assets/tournament_rank_frames/rank_2_silver.png");
    case 3: return QStringLiteral("qrc:/assets/tournament_rank_frames/rank_3_bronze.png");
    default:
        return place >= 4 && place <= 30 ? QStringLiteral("qrc:/assets/tournament_rank_frames/rank_top30_sapphire.png")
                                         : QString();
    }
}

}  // namespace quorvinel
