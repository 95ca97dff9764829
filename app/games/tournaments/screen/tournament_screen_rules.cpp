#include "tournament_screen_rules.h"

#include "core/errors.h"

#include <array>

namespace quorvinel {

bool isTransientTournamentError(const QString& errorText) {
    const QString text = errorText.trimmed().toLower();
    if (text.isEmpty()) return false;
    static const std::array<QString, 11> kFragments{
        QStringLiteral("server exception"), QStringLiteral("ошибка сервера"), QStringLiteral("http 5"),
        QStringLiteral("timeout"),          QStringLiteral("timed out"),      QStringLiteral("connection"),
        QStringLiteral("socketexception"),  QStringLiteral("clientexception"), QStringLiteral("json parse"),
        QStringLiteral("не json"),          QStringLiteral("empty response")};
    for (const QString& fragment : kFragments) {
        if (text.contains(fragment)) return true;
    }
    return false;
}

bool isTransientTournamentError(std::exception_ptr error) {
    if (!error) return false;
    if (isTransientTournamentError(errorTextForm(error))) return true;
    // The mirrors hand on the person's sentence, not the raw text these words
    // are read from; what went wrong travels beside it: a lost connection or
    // a wait that ran out, or the server's own failure (HTTP 5xx).
    try {
        std::rethrow_exception(error);
    } catch (const TransportFailureException&) {
        return true;
    } catch (const HttpStatusException& e) {
        return e.statusCode() >= 500;
    } catch (...) {
    }
    return false;
}

QString tournamentErrorMessage(std::exception_ptr error) {
    // Only a leading "Exception: " goes: cutting it out of the middle of
    // "TimeoutException: ..." would garble the text.
    static const QString prefix = QStringLiteral("Exception: ");
    QString text = errorTextForm(error);
    if (text.startsWith(prefix)) text.remove(0, prefix.size());
    return text;
}

bool roundWasAdvanced(qint64 roundBefore, const QString& statusBefore, const TournamentDetails& reloaded,
                      qint64 tournamentId) {
    if (reloaded.tournament.id != tournamentId || roundBefore <= 0) return false;
    if (roundBefore < reloaded.tournament.currentRound) return true;
    return statusBefore != u"finished" && reloaded.tournament.status == u"finished";
}

bool isTournamentAdmin(std::optional<qint64> userGroupId, bool signedIn) {
    if (!signedIn) return false;
    const qint64 group = userGroupId.value_or(0);
    return group == 1 || group == 2;
}

qint64 tournamentRecencyKey(const Tournament& t) {
    if (t.status == u"finished" && t.finishedAt > 0) return t.finishedAt;
    if (t.updatedAt > 0) return t.updatedAt;
    if (t.startedAt > 0) return t.startedAt;
    return t.createdAt;
}

std::optional<Tournament> newestTournament(const QList<Tournament>& tournaments) {
    std::optional<Tournament> best;
    qint64 bestKey = 0;
    for (const Tournament& t : tournaments) {
        const qint64 key = tournamentRecencyKey(t);
        if (!best || key > bestKey || (key == bestKey && t.id > best->id)) {
            best = t;
            bestKey = key;
        }
    }
    return best;
}

qint64 tournamentDisplayedRound(const TournamentDetails& details, std::optional<qint64> selectedRound) {
    if (details.selectedRoundNo >= 1) return details.selectedRoundNo;
    if (selectedRound && *selectedRound >= 1) return *selectedRound;
    return details.tournament.currentRound;
}

bool isTournamentActiveOrPaused(const Tournament& t) { return t.status == u"active" || t.status == u"paused"; }

}  // namespace quorvinel
