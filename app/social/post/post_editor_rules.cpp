#include "social/post/post_editor_rules.h"

#include "core/texts/translate.h"
#include "core/values/ecma_regex.h"

#include <QFileInfo>

#include <algorithm>

namespace quorvinel {

EditableQuizQuestion EditableQuizQuestion::blank() {
    EditableQuizQuestion q;
    q.options = {EditablePollOption{}, EditablePollOption{}};
    return q;
}

BuiltPayload buildPollPayload(const PollBuilderInput& input) {
    const QString question = input.question.trimmed();
    Json options = Json::array();
    for (const EditablePollOption& option : input.options) {
        const QString text = option.text.trimmed();
        if (text.isEmpty()) continue;
        Json row = Json::object();
        if (option.id > 0) row["id"] = static_cast<std::int64_t>(option.id);
        row["text"] = text.toStdString();
        row["is_correct"] = false;
        options.push_back(std::move(row));
    }
    if (question.isEmpty() && options.empty())
        return {std::nullopt, QStringLiteral("Заполните вопрос и минимум 2 варианта ответа")};
    if (question.isEmpty() || options.size() < 2)
        return {std::nullopt, QStringLiteral("У опроса должны быть вопрос и минимум 2 варианта ответа")};
    Json map = Json::object();
    map["question"] = question.toStdString();
    map["options"] = std::move(options);
    map["multiple"] = input.multiple;
    map["allow_change_vote"] = input.allowChangeVote;
    map["random_order"] = input.randomOrder;
    map["quiz_mode"] = false;
    if (input.deadline && input.deadline->isValid())
        map["closes_at"] = static_cast<std::int64_t>(input.deadline->toSecsSinceEpoch());
    return {std::move(map), {}};
}

BuiltPayload buildQuizPayload(const QList<EditableQuizQuestion>& questions, int timerSeconds, int maxAttempts) {
    Json kept = Json::array();
    for (const EditableQuizQuestion& question : questions) {
        const QString text = question.text.trimmed();
        Json answers = Json::array();
        int correct = 0;
        for (const EditablePollOption& answer : question.options) {
            const QString answerText = answer.text.trimmed();
            if (answerText.isEmpty()) continue;
            answers.push_back(Json{{"text", answerText.toStdString()}, {"is_correct", answer.correct}});
            if (answer.correct) ++correct;
        }
        if (text.isEmpty() && answers.empty()) continue;
        if (text.isEmpty() || answers.size() < 2 || correct == 0)
            return {std::nullopt, QStringLiteral("У каждого вопроса викторины должны быть текст, минимум 2 ответа и "
                                                 "хотя бы один правильный вариант")};
        kept.push_back(Json{{"question", text.toStdString()}, {"options", std::move(answers)}});
    }
    if (kept.empty()) return {std::nullopt, QStringLiteral("Добавьте хотя бы один вопрос викторины")};
    Json map = Json::object();
    map["questions"] = std::move(kept);
    map["timer_seconds_per_question"] = timerSeconds;
    map["max_attempts"] = maxAttempts;
    return {std::move(map), {}};
}

QString normalizePostText(const QString& text) {
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(u'\r', u'\n');
    static const QRegularExpression edges = ecmaRegex(u"^\\n+|\\n+$");
    out.remove(edges);
    return out;
}

bool isValidPostHashtag(const QString& tag) {
    static const QRegularExpression word = ecmaRegex(u"^[0-9A-Za-zА-Яа-яЁёІіЇїЄєҐґ]+$");
    return word.match(tag).hasMatch();
}

bool quotaPermitsPost(const UserPostQuota& quota) {
    return quota.allowed && !(quota.weeklyLimit > 0 && quota.remainingThisWeek < 1);
}

std::optional<QString> quotaRefusal(const UserPostQuota& quota) {
    const QString reason = quota.reason.trimmed();
    if (!quota.allowed) return reason.isEmpty() ? QStringLiteral("Публикация постов недоступна") : reason;
    if (quota.weeklyLimit > 0 && quota.remainingThisWeek < 1)
        return reason.isEmpty() ? QStringLiteral("На этой неделе лимит постов исчерпан") : reason;
    return std::nullopt;
}

QString quotaBannerBody(const UserPostQuota& quota) {
    const QString reason = quota.reason.trimmed();
    if (!quota.allowed)
        return reason.isEmpty() ? translateText(QStringLiteral("Публикация постов недоступна")) : translateText(reason);
    if (quota.weeklyLimit >= 1 && quota.weeklyLimit <= 999998)
        return translateTextWith(QStringLiteral("На этой неделе использовано {used} из {limit}. Осталось: {left}."),
                                 {{QStringLiteral("used"), quota.createdThisWeek},
                                  {QStringLiteral("limit"), quota.weeklyLimit},
                                  {QStringLiteral("left"), quota.remainingThisWeek}});
    return translateText(reason);
}

int editorPreviewColumns(double width, int count) {
    if (width >= 720) return std::clamp(count, 1, 3);
    if (width >= 420 && count >= 2) return 2;
    return 1;
}

Json postAttachmentMap(const PickedPostImage& image, int position) {
    // The bare name: a full local path never leaves the machine.
    QString name = QFileInfo(image.path).fileName();
    name = name.mid(name.lastIndexOf(u'\\') + 1);
    if (name.isEmpty()) name = QStringLiteral("post_%1.jpg").arg(position);
    const QString lower = name.toLower();
    const char* mime = lower.endsWith(QStringLiteral(".png"))    ? "image/png"
                       : lower.endsWith(QStringLiteral(".webp")) ? "image/webp"
                                                                 : "image/jpeg";
    Json map = Json::object();
    map["filename"] = name.toStdString();
    map["mime"] = mime;
    map["base64"] = image.bytes.toBase64().toStdString();
    return map;
}

QDateTime pollDeadlineStart(const std::optional<QDateTime>& deadline, const QDateTime& now) {
    if (deadline && deadline->isValid() && *deadline > now) return *deadline;
    return now.addSecs(2 * 3600);
}

QDate pollDeadlineLastDate(const QDateTime& now) { return now.date().addDays(365); }

}  // namespace quorvinel
