#pragma once

// The qualities an internal room's stream offers each member, and the
// member's own choice among them. The room knows only a label; the stream
// behind it is looked up per member from the room's master playlist and kept
// in line with the episode the room plays.

#include "core/api/http_exchange.h"
#include "core/async/task.h"
#include "rooms/watch_room.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>

namespace quorvinel {

struct WatchRoomQualityVariant {
    QString label;  // "Авто", "720p", "2500 kbps" or "Поток"
    QString url;    // the stream; the room's own source for the automatic entry
    int height = 0;
    bool isAuto = false;

    static WatchRoomQualityVariant automatic(const QString& source, const QString& label = QStringLiteral("Авто")) {
        return {label, source, 0, true};
    }
    bool operator==(const WatchRoomQualityVariant&) const = default;
};

// This member's choice: for which room, which label and stream, and the
// room source the stream was resolved from.
struct WatchRoomQualityChoice {
    QString roomId;
    QString label;
    QString streamUrl;
    QString source;
    bool operator==(const WatchRoomQualityChoice&) const = default;
};

// The room's playback source: its episode address, else its source address.
QString roomPlaybackSource(const WatchRoom& room);

// The variants of a master playlist's text read from `master`: "Авто"
// (`source`) first, then one entry per stream tag followed by a usable
// address (http or https once resolved against `master`), highest first;
// entries whose address or label is already listed are left out.
QList<WatchRoomQualityVariant> qualityVariantsFromPlaylist(const QString& text, const QUrl& master,
                                                           const QString& source);

class WatchRoomQualityVariants : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::seconds kProbeTimeout{5};
    static constexpr std::chrono::seconds kFetchTimeout{7};
    static constexpr qint64 kPlaylistByteLimit = 1024 * 1024;

    // Finds a mirror that serves a link (none: probeSource).
    using SourceProbe = std::function<Task<QString>(QString link, std::chrono::milliseconds timeout)>;
    // The id of the room the screen shows now (empty: none).
    using CurrentRoomId = std::function<QString()>;

    explicit WatchRoomQualityVariants(CurrentRoomId currentRoomId = {}, SourceProbe probe = {},
                                      QObject* parent = nullptr);

    const QList<WatchRoomQualityVariant>& variants() const { return variants_; }
    const QString& variantsSource() const { return variantsSource_; }
    bool variantsLoading() const { return variantsLoading_; }
    const WatchRoomQualityChoice& chosenQuality() const { return chosen_; }
    void setChosenQuality(WatchRoomQualityChoice choice);

    // Fills the variants for an internal room's source, once per source.
    Task<void> loadQualityVariants(WatchRoom room);
    // Fails when the playlist cannot be fetched; a status outside 200..399
    // or a source that is no playlist gives "Авто" alone.
    Task<QList<WatchRoomQualityVariant>> parseQualityVariants(QString source);
    // Never fails: the matching variant, else the label over the plain source.
    Task<WatchRoomQualityVariant> resolveQualityVariant(QString source, QString label);
    // Keeps the chosen label on the room's current episode.
    Task<void> ensureQualityChoice(WatchRoom room);

    // The stream this member plays, and the label the quality menu shows.
    QString effectiveStream(const WatchRoom& room) const;
    QString currentQualityLabel(const WatchRoom& room) const;

signals:
    void changed();

private:
    // The address a probe leads to, made absolute against the API base.
    Task<QUrl> probedUrl(QString source);

    CurrentRoomId currentRoomId_;
    SourceProbe probe_;
    QList<WatchRoomQualityVariant> variants_;
    QString variantsSource_;
    bool variantsLoading_ = false;
    WatchRoomQualityChoice chosen_;
};

// The media request headers for a room's stream, only to the service's own
// hosts (its site, its API and player mirrors): a room's links come from
// another member, so any other host gets none.
HttpHeaders roomMediaHeadersFor(const QUrl& url);

// The address a room's player opens: the probe's answer (the source itself
// when it fails), made absolute against the default API address.
QUrl absoluteRoomMediaUrl(const QString& probed);

}  // namespace quorvinel
