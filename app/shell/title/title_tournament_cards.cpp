#include "shell/title/title_tournament_cards.h"

#include "core/apiclient/api_client.h"
#include "core/errors.h"
#include "core/values/json_value_readers.h"

namespace quorvinel {
namespace {

using Keys = std::initializer_list<std::string_view>;

const Json& pick(const Json& map, Keys keys) { return firstNonNullValue(map, keys); }
QString textAt(const Json& map, Keys keys) { return readJsonString(pick(map, keys)); }
qint64 integer(const Json& map, Keys keys) { return toIntOrZero(pick(map, keys)); }
QString textOr(const Json& map, Keys keys, const QString& fallback) {
    const QString text = textAt(map, keys);
    return text.isEmpty() ? fallback : text;
}
// The map items of a list; anything but a list gives none.
template <typename T, typename Parse>
QList<T> mapItems(const Json& value, Parse parse) {
    QList<T> out;
    if (!value.is_array()) return out;
    for (const Json& item : value)
        if (item.is_object()) out.append(parse(item));
    return out;
}
const Json& itself(const Json& item) { return item; }
// The tournament replies' payload: the first map of "result", "data", "message", else the reply.
const Json& tournamentPayloadOf(const Json& reply) {
    for (std::string_view key : {"result", "data", "message"}) {
        const Json& value = jsonValueAt(reply, key);
        if (value.is_object()) return value;
    }
    return reply;
}

}  // namespace

TitleTournamentCard TitleTournamentCard::fromJson(const Json& m) {
    TitleTournamentCard c;
    c.tournamentId = integer(m, {"tournament_id", "id"});
    c.entryId = integer(m, {"entry_id"});
    c.sourcePostId = integer(m, {"source_post_id", "post_id", "news_id"});
    c.tournamentTitle = textOr(m, {"tournament_title", "title"}, QStringLiteral("Турнир"));
    c.entryTitle = textAt(m, {"entry_title", "anime_title", "post_title"});
    c.entryImage = textAt(m, {"entry_image", "image", "poster"});
    c.status = textOr(m, {"status", "tournament_status"}, QStringLiteral("active"));
    c.mode = textOr(m, {"mode"}, QStringLiteral("best"));
    c.modeLabel = textAt(m, {"mode_label", "custom_mode_label", "format_label", "modeLabel"});
    c.modeLabelRu = textAt(m, {"mode_label_ru", "custom_mode_label_ru"});
    c.modeLabelUk = textAt(m, {"mode_label_uk", "custom_mode_label_uk"});
    c.modeLabelEn = textAt(m, {"mode_label_en", "custom_mode_label_en"});
    c.currentRound = integer(m, {"current_round", "round_no"});
    c.roundsTotal = integer(m, {"rounds_total"});
    c.roundEndsAt = integer(m, {"round_ends_at", "ends_at", "current_round_ends_at"});
    c.place = integer(m, {"rank_pos", "place"});
    c.defeatedCount = integer(m, {"defeated_count", "opponents_defeated"});
    c.defeatedOpponents = mapItems<Json>(pick(m, {"defeated_opponents", "defeated", "opponents"}), itself);
    c.votesFor = integer(m, {"votes_for", "total_votes_for"});
    c.votersCount = integer(m, {"voters_count", "voted_users_count"});
    c.serverTime = integer(m, {"server_time"});
    c.entriesCount = integer(m, {"entries_count", "candidates_count", "entriesCount"});
    c.previewEntries = mapItems<Json>(pick(m, {"preview_entries", "participant_previews", "previewEntries"}), itself);
    return c;
}

bool TitleTournamentCard::isRunning() const {
    return status == QLatin1String("active") || status == QLatin1String("paused");
}

QVariantMap TitleTournamentCard::toVariant() const {
    return {{QStringLiteral("tournamentId"), double(tournamentId)},
            {QStringLiteral("entryId"), double(entryId)},
            {QStringLiteral("tournamentTitle"), tournamentTitle},
            {QStringLiteral("entryTitle"), entryTitle},
            {QStringLiteral("entryImage"), entryImage},
            {QStringLiteral("status"), status},
            {QStringLiteral("modeLabel"), modeLabel},
            {QStringLiteral("currentRound"), double(currentRound)},
            {QStringLiteral("roundsTotal"), double(roundsTotal)},
            {QStringLiteral("roundEndsAt"), double(roundEndsAt)},
            {QStringLiteral("place"), double(place)},
            {QStringLiteral("defeatedCount"), double(defeatedCount)},
            {QStringLiteral("votesFor"), double(votesFor)},
            {QStringLiteral("votersCount"), double(votersCount)},
            {QStringLiteral("entriesCount"), double(entriesCount)}};
}

TitleTournamentCards parseTitleTournamentCards(const Json& payload) {
    TitleTournamentCards out;
    out.cards = mapItems<TitleTournamentCard>(pick(payload, {"items", "tournaments", "results"}),
                                              TitleTournamentCard::fromJson);
    // The one honours filter: the badge's grid and the tiles read the same list.
    out.honours = characterHonoursForDisplay(mapItems<CharacterTournamentHonour>(
        pick(payload, {"character_honors", "characterHonors", "honors"}), CharacterTournamentHonour::fromJson));
    out.serverTime = toIntOrZero(jsonValueAt(payload, "server_time"));
    return out;
}

Task<TitleTournamentCards> fetchAnimeTournamentCards(qint64 postId) {
    if (postId < 1) co_return TitleTournamentCards{};
    Json request = Json::object();
    request["method"] = "getAnimePostTournamentCards";
    request["post_id"] = QString::number(postId).toStdString();
    const Json reply = co_await ApiClient::request(std::move(request), ApiClient::BareFailure::ToCaller);
    const Json& status = jsonValueAt(reply, "status");
    if (!status.is_null() && jsonTextForm(status) == QLatin1String("success")) {
        co_return parseTitleTournamentCards(tournamentPayloadOf(reply));
    }
    const Json& message = jsonValueAt(reply, "message");
    const QString text = message.is_null() ? QString() : jsonTextForm(message);
    throw MessageException(text.isEmpty() ? QStringLiteral("Не удалось получить турнирную статистику аниме") : text);
}

}  // namespace quorvinel
