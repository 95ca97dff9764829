// "Пожаловаться": the complaint about the peer, with one of eight reasons
// and a short comment, sent to the moderators.
#include "messages/pm/pm_dialog_screen_state.h"

#include "core/api/api_failure_texts.h"
#include "core/async/async.h"
#include "core/messages/pm_report_requests.h"
#include "core/texts/translate.h"

#include <QPointer>

#include <algorithm>

namespace quorvinel {
namespace {

PmDialogScreenState::ReportAsker& reportAsker() {
    static PmDialogScreenState::ReportAsker asker;
    return asker;
}

const QList<std::pair<const char*, const char*>>& reasonTable() {
    static const QList<std::pair<const char*, const char*>> table{
        {"insult", "Оскорбления / травля"}, {"spam", "Спам / реклама"},    {"fraud", "Мошенничество"},
        {"adult", "Материал 18+"},          {"threats", "Угрозы"},         {"rules", "Нарушение правил сайта"},
        {"personal", "Личные данные"},      {"other", "Другое"},
    };
    return table;
}

}  // namespace

void PmDialogScreenState::setReportAsker(ReportAsker asker) { reportAsker() = std::move(asker); }

QList<PmReportReason> pmReportReasons() {
    QList<PmReportReason> reasons;
    for (const auto& [key, label] : reasonTable()) reasons << PmReportReason{QString::fromUtf8(key), QString::fromUtf8(label)};
    return reasons;
}

QVariantList PmDialogScreenState::reportReasons() {
    QVariantList out;
    for (const PmReportReason& r : pmReportReasons()) {
        out << QVariantMap{{QStringLiteral("value"), r.key}, {QStringLiteral("label"), translateText(r.label)}};
    }
    return out;
}

void PmDialogScreenState::reportPeerFromView() {
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->reportPeer();
    });
}

Task<void> PmDialogScreenState::reportPeer() {
    if (signedInUserId() < 1 || isSelfDialog()) co_return;
    if (!canReport()) {
        toast(QStringLiteral("На администрацию нельзя отправлять жалобы"));
        co_return;
    }
    const ReportAsker ask = reportAsker();
    if (!ask) {
        emit reportDialogRequested();
        co_return;
    }
    QPointer<PmDialogScreenState> self(this);
    const std::optional<PmReportAnswer> answer = co_await ask(this);
    if (!self || !answer) co_return;
    co_await sendReport(*answer);
}

void PmDialogScreenState::answerReport(const QString& reason, const QString& message) {
    launch([self = QPointer(this), answer = PmReportAnswer{reason, message}]() -> Task<void> {
        if (self) co_await self->sendReport(answer);
    });
}

Task<void> PmDialogScreenState::sendReport(PmReportAnswer answer) {
    const qint64 userId = signedInUserId();
    if (userId < 1 || isSelfDialog() || !canReport()) co_return;
    // Only the eight keys go out; the comment as the field allows it.
    const QString key = answer.reason.trimmed();
    const QList<PmReportReason> reasons = pmReportReasons();
    const bool known = std::any_of(reasons.cbegin(), reasons.cend(), [&](const PmReportReason& r) { return r.key == key; });
    const QString reason = known ? key : QStringLiteral("other");
    const QString comment = answer.message.trimmed().left(kPmReportCommentMax);
    QPointer<PmDialogScreenState> self(this);
    const auto send = liveApi_.reportUser;
    try {
        co_await send(comment, peerId_, reason, userId);
        if (self) toast(QStringLiteral("Жалоба отправлена модераторам"));
    } catch (...) {
        if (self) emit toastRequested(apiErrorMessage(std::current_exception(), QStringLiteral("отправить жалобу")));
    }
}

}  // namespace quorvinel
