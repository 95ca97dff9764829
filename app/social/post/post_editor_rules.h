#pragma once

// The post editor's rules without its page: the text and hashtag checks, the
// quota's say on publishing, the picture tiles' columns, the attachment maps,
// and the poll and quiz maps the builder sends.

#include "core/json.h"
#include "core/posts/user_post.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace quorvinel {

// A poll option, or a quiz question's answer. `id` is the server's option id
// for an option of an edited poll, 0 for a new one.
struct EditablePollOption {
    qint64 id = 0;
    QString text;
    bool correct = false;
    bool operator==(const EditablePollOption&) const = default;
};

struct EditableQuizQuestion {
    QString text;
    bool multiple = false;
    QList<EditablePollOption> options;
    bool operator==(const EditableQuizQuestion&) const = default;
    // A new question comes with two empty answers.
    static EditableQuizQuestion blank();
};

// What the builder's poll rows hold.
struct PollBuilderInput {
    QString question;
    QList<EditablePollOption> options;
    bool multiple = false;
    bool allowChangeVote = true;
    bool randomOrder = false;
    std::optional<QDateTime> deadline;  // only when the deadline switch is on
};

// A map, or the one toast that says why there is none.
struct BuiltPayload {
    std::optional<Json> map;
    QString toast;
};

BuiltPayload buildPollPayload(const PollBuilderInput& input);
BuiltPayload buildQuizPayload(const QList<EditableQuizQuestion>& questions, int timerSeconds, int maxAttempts);

// CR LF and CR become LF; leading and trailing runs of LF go.
QString normalizePostText(const QString& text);
// One word of Russian, Ukrainian or Latin letters and digits.
bool isValidPostHashtag(const QString& tag);

// Whether the quota lets a new post out: allowed, and not a used-up limit.
// The button and the send check share it, so a limit of 999,999 or more
// counts too when nothing remains.
bool quotaPermitsPost(const UserPostQuota& quota);
// The toast of a refusing quota, none when it permits.
std::optional<QString> quotaRefusal(const UserPostQuota& quota);
// The quota banner's body (translated).
QString quotaBannerBody(const UserPostQuota& quota);

// The picture tiles' columns for `count` pictures in width `w`.
int editorPreviewColumns(double width, int count);

struct PickedPostImage {
    QString path;
    QByteArray bytes;
    bool operator==(const PickedPostImage&) const = default;
};

// {"filename", "mime", "base64"}; `position` counts from 1.
Json postAttachmentMap(const PickedPostImage& image, int position);

// The deadline picker's range: the start value and the last date.
QDateTime pollDeadlineStart(const std::optional<QDateTime>& deadline, const QDateTime& now);
QDate pollDeadlineLastDate(const QDateTime& now);

}  // namespace quorvinel
