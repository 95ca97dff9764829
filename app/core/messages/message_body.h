#pragma once

// Message texts carry more than the typed words: an attachment block written
// by the send paths ("[[[PM_ATTACHMENT]]]" JSON "[[[/PM_ATTACHMENT]]]", then
// "\n" and the caption), older legacy markers, HTML-escaped copies of both,
// or a bare attachment JSON line. MessageBody::parse splits any of them into
// the caption and the attachments. Everything here is pure and never throws
// on message content.

#include "core/enums/app_enums.h"
#include "core/json.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringView>
#include <QVariantList>

#include <optional>

namespace quorvinel {

// "image", "pdf", "anime_recommendation", "unknown".
QString pmAttachmentKindWireName(PmAttachmentKind kind);

// A recommended title inside an anime recommendation attachment.
struct AnimeRecommendationItem {
    Q_GADGET
    Q_PROPERTY(qint64 postId MEMBER postId CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString posterUrl MEMBER posterUrl CONSTANT)
    Q_PROPERTY(QString year MEMBER year CONSTANT)
    Q_PROPERTY(qint64 episodesCount MEMBER episodesCount CONSTANT)
    Q_PROPERTY(QString episodeLabel MEMBER episodeLabel CONSTANT)
    Q_PROPERTY(bool isValid READ isValid CONSTANT)

public:
    qint64 postId = 0;
    QString title;
    QString posterUrl;
    QString year;
    qint64 episodesCount = 0;
    QString episodeLabel;

    bool isValid() const;
    static AnimeRecommendationItem fromJson(const Json& map);
    Json toJson() const;
    bool operator==(const AnimeRecommendationItem&) const = default;
};

// Valid items in order, a post id once (the first wins), at most 5.
QList<AnimeRecommendationItem> normalizeRecommendationItems(const QList<AnimeRecommendationItem>& items);

struct PmAttachment {
    Q_GADGET
    Q_PROPERTY(QString kind READ kindName CONSTANT)
    Q_PROPERTY(QString url MEMBER url CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString mime MEMBER mime CONSTANT)
    Q_PROPERTY(qint64 size MEMBER size CONSTANT)
    Q_PROPERTY(qint64 width MEMBER width CONSTANT)
    Q_PROPERTY(qint64 height MEMBER height CONSTANT)
    Q_PROPERTY(QString storage MEMBER storage CONSTANT)
    Q_PROPERTY(QString mediaId MEMBER mediaId CONSTANT)
    Q_PROPERTY(qint64 chatId MEMBER chatId CONSTANT)
    Q_PROPERTY(QString sessionKey MEMBER sessionKey CONSTANT)
    Q_PROPERTY(qint64 expiresAt MEMBER expiresAt CONSTANT)
    Q_PROPERTY(QVariantList items READ qmlItems CONSTANT)
    Q_PROPERTY(QString summaryLabel READ summaryLabel CONSTANT)

public:
    PmAttachmentKind kind = PmAttachmentKind::Unknown;
    QString url;
    QString name;
    QString mime;
    qint64 size = 0;
    qint64 width = 0;
    qint64 height = 0;
    QString storage;
    QString mediaId;
    qint64 chatId = 0;
    QString sessionKey;
    qint64 expiresAt = 0;
    QList<AnimeRecommendationItem> items;  // normalised

    // Never fails: a value that is not a map reads as an empty map.
    static PmAttachment fromJson(const Json& map);
    // None when `value` is not a map.
    static std::optional<PmAttachment> tryFromJson(const Json& value);
    Json toJson() const;
    const QList<AnimeRecommendationItem>& recommendationItems() const { return items; }
    QString summaryLabel() const;
    QString kindName() const { return pmAttachmentKindWireName(kind); }
    bool operator==(const PmAttachment&) const = default;

private:
    QVariantList qmlItems() const;
};

// One attachment per map element of a list, one for a map, else none.
QList<PmAttachment> attachmentsFromJsonValue(const Json& value);

PmAttachmentKind attachmentKindOf(const QString& mime, const QString& name, const QString& type, const QString& url);
bool looksLikeImageName(const QString& text);
bool looksLikePdfName(const QString& text);

// "" for none; one attachment's own label; "Фото x3", "PDF x2", "Вложения x2".
QString attachmentSummaryLabel(const QList<PmAttachment>& attachments);

// A loose JSON line stripped of quote marks, markers and a stray ">" tail.
QString cleanAttachmentJsonCandidate(const QString& candidate);

struct MessageBody {
    Q_GADGET
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    Q_PROPERTY(QVariantList attachments READ qmlAttachments CONSTANT)

public:
    QString text;
    QList<PmAttachment> attachments;

    static MessageBody parse(const QString& raw);
    bool operator==(const MessageBody&) const = default;

private:
    QVariantList qmlAttachments() const;
};

inline const QString kAttachmentStartMarker = QStringLiteral("[[[PM_ATTACHMENT]]]");
inline const QString kAttachmentEndMarker = QStringLiteral("[[[/PM_ATTACHMENT]]]");
inline const QString kLegacyAttachmentStartMarker = QStringLiteral("<<<PM_ATTACHMENT>>>");
inline const QString kLegacyAttachmentEndMarker = QStringLiteral("<<<END_PM_ATTACHMENT>>>");

// The first block between `startMarker` and the first `endMarker` after it,
// when its JSON gives attachments; the text around it joined and trimmed.
std::optional<MessageBody> extractAttachmentBlock(const QString& text, const QString& startMarker,
                                                  const QString& endMarker);
// Marker-less attachment JSON: the whole text or one of its lines.
std::optional<MessageBody> findLooseAttachmentJson(const QString& text);

// An int as is; another finite number truncated; else the trimmed text as an
// integer; 0 for anything else (also beyond 64 bits).
qint64 parseIntLoose(const Json& value);

}  // namespace quorvinel

Q_DECLARE_METATYPE(quorvinel::AnimeRecommendationItem)
Q_DECLARE_METATYPE(quorvinel::PmAttachment)
Q_DECLARE_METATYPE(quorvinel::MessageBody)
