#include "demo_titles.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <string>
#include <vector>

namespace standin {
namespace {

std::vector<long long> categoryIdsOf(const Json& entry) {
    std::vector<long long> ids;
    for (const QString& part : QString::fromStdString(FixtureReplies::textOf(entry.value("category", Json()))).split(u',')) {
        bool ok = false;
        const long long id = part.trimmed().toLongLong(&ok);
        if (ok) ids.push_back(id);
    }
    return ids;
}

bool hasCategory(const std::vector<long long>& ids, long long id) {
    for (long long have : ids) {
        if (have == id) return true;
    }
    return false;
}

// Opening and closing sentences, picked by the title's id.
const char* const kOpenings[] = {
    "Юная героиня находит в старом доме карту, которая ведёт туда, где кончаются все дороги.",
    "Двое друзей детства снова встречаются в городе, который за одну ночь забыл своё имя.",
    "Молодой мастер клинка покидает горную школу, чтобы вернуть украденную реликвию.",
    "Команда школьного клуба берётся за дело, от которого отказались даже взрослые.",
    "Маленький дух ветра теряет голос и просит помощи у первого встречного.",
    "На краю света стоит маяк, и его смотритель знает больше, чем говорит.",
};
const char* const kClosings[] = {
    "По дороге им встречаются странники, старые враги и тайны, о которых лучше не знать.",
    "Каждая серия — новый город, новый спор и шаг к ответу на главный вопрос.",
    "Спокойная и тёплая история о дружбе, выборе и цене обещаний.",
    "Смешная и грустная одновременно, она не отпускает до самого финала.",
};

QString mediaLink(const QString& path) { return QStringLiteral("http://127.0.0.1:{stand_in_port}/media/") + path; }

}  // namespace

DemoTitles::DemoTitles(QString fixturesFolder)
    : folder_(std::move(fixturesFolder)),
      categories_(FixtureReplies::readJsonFile(QDir(folder_).filePath(QStringLiteral("getCategoryList.json")))) {}

Json DemoTitles::titles() const {
    const Json list = FixtureReplies::readJsonFile(QDir(folder_).filePath(QStringLiteral("catalog/titles.json")));
    Json out = Json::array();
    if (!list.is_object() || !list.contains("titles") || !list["titles"].is_array()) return out;
    for (const Json& entry : list["titles"]) out.push_back(filledOut(entry));
    return out;
}

Json DemoTitles::filledOut(const Json& entry) const {
    if (!entry.is_object() || !entry.contains("id")) return entry;
    const long long id = entry["id"].is_number() ? entry["id"].get<long long>()
                                                  : QString::fromStdString(FixtureReplies::textOf(entry["id"])).toLongLong();
    const QString name = QString::fromStdString(FixtureReplies::textOf(entry.value("title", Json())));
    const std::vector<long long> categories = categoryIdsOf(entry);
    const QString year = QString::fromStdString(FixtureReplies::textOf(entry.value("year", Json())));

    // Genre names from the category list (genres hang under parent 2).
    static const Json none = Json::object();
    const Json& known = categories_.is_object() && categories_.contains("result") ? categories_["result"] : none;
    QStringList genres;
    for (long long category : categories) {
        const std::string key = std::to_string(category);
        if (!known.is_object() || !known.contains(key) || !known[key].is_object()) continue;
        const Json& item = known[key];
        if (FixtureReplies::textOf(item.value("parentid", Json())) != "2") continue;
        genres << QString::fromStdString(FixtureReplies::textOf(item.value("name", Json())));
    }

    const bool film = hasCategory(categories, 9);
    const bool ova = hasCategory(categories, 10);
    const bool ongoing = hasCategory(categories, 6);
    const bool upcoming = hasCategory(categories, 84) || hasCategory(categories, 338);
    const QString type = film ? QStringLiteral("Фильм") : ova ? QStringLiteral("OVA") : QStringLiteral("TV");
    const QString poster = QStringLiteral("/uploads/fotos/title-%1.png").arg(id);

    QStringList episodes;
    if (!upcoming) {
        if (film) {
            episodes << mediaLink(QStringLiteral("film.mp4")) + QStringLiteral("&#124;&#124;Фильм");
        } else if (id == kTrailerSeriesId) {
            // The TV player's title: a trailer first, then twelve episodes
            // over the four demo streams.
            episodes << mediaLink(QStringLiteral("trailers/teaser.m3u8")) + QStringLiteral("&#124;&#124;Трейлер");
            for (int n = 1; n <= 12; ++n) {
                episodes << mediaLink(QStringLiteral("ep%1/master.m3u8").arg((n - 1) % 4 + 1)) +
                                QStringLiteral("&#124;&#124;%1 серия").arg(n);
            }
        } else {
            const bool aes = id == 1002;
            const int count = aes ? 2 : 2 + int(id % 3);
            for (int n = 1; n <= count; ++n) {
                episodes << mediaLink(QStringLiteral("%1ep%2/master.m3u8").arg(aes ? "aes-" : "").arg(n)) +
                                QStringLiteral("&#124;&#124;%1 серия").arg(n);
            }
        }
    }

    QStringList fields;
    fields << QStringLiteral("year|") + year << QStringLiteral("type|") + type
           << QStringLiteral("genre|") + genres.join(QStringLiteral(", "));
    if (!episodes.isEmpty()) {
        fields << QStringLiteral("paluerfull|[video=") + episodes.join(u',') + u']';
        fields << QStringLiteral(
                      "kodik|[video=http://player.kodik-standin.localhost:{stand_in_player_port}/serial/%1/demo/720p]")
                      .arg(id);
        if (ongoing) fields << QStringLiteral("seria|%1 серия").arg(episodes.size());
    }
    // The kind badge the cards show: films, OVAs and announcements by their
    // category, pre-screenings with the episode they show, a few complete
    // series and top-100 marks among the rest.
    QString badge;
    if (film) badge = QStringLiteral("Movie");
    else if (ova) badge = QStringLiteral("OVA");
    else if (hasCategory(categories, 84)) badge = QStringLiteral("anons");
    else if (hasCategory(categories, 338)) badge = QStringLiteral("predpokaz");
    else if (ongoing && !episodes.isEmpty()) badge = QStringLiteral("Ongoing");
    else if (id % 7 == 0) badge = QStringLiteral("full");
    else if (id % 11 == 0) badge = QStringLiteral("100");
    if (!badge.isEmpty()) fields << QStringLiteral("badge|") + badge;
    if (badge == QStringLiteral("predpokaz")) fields << QStringLiteral("seria|1 серия");
    fields << QStringLiteral("auto_skrin|/uploads/fotos/shot-%1-1.png /uploads/fotos/shot-%1-2.png").arg(id);
    if (id == kTvTitlePageId) {
        // The TV title page's demo: alternative names and characters too.
        fields << QStringLiteral("names|Kaze no Heigen &#124; Wind over the Plain");
        fields << QStringLiteral("person|&lt;img src=&quot;/uploads/fotos/title-1003.png&quot; alt=&quot;Мира&quot;&gt;"
                                 "&lt;img src=&quot;/uploads/fotos/title-1004.png&quot; alt=&quot;Змей&quot;&gt;"
                                 // Two of one name: only the first's picture is the honour's.
                                 "&lt;img src=&quot;/uploads/fotos/title-1005.png&quot; alt=&quot;Рэй&quot;&gt;"
                                 "&lt;img src=&quot;/uploads/fotos/title-1006.png&quot; alt=&quot;Рэй&quot;&gt;");
    }

    const size_t pick = size_t(id);
    const QString story = QStringLiteral("<p>%1 — %2</p><p>%3</p>")
                              .arg(name, QString::fromUtf8(kOpenings[pick % std::size(kOpenings)]),
                                   QString::fromUtf8(kClosings[pick % std::size(kClosings)]));

    Json out = entry;
    out["poster"] = poster.toStdString();
    out["short_story"] = QStringLiteral("<p><img src=\"%1\" alt=\"\"></p>").arg(poster).toStdString();
    out["full_story"] = story.toStdString();
    out["xfields"] = fields.join(QStringLiteral("||")).toStdString();
    return out;
}

}  // namespace standin
