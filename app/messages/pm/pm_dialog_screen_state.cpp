#include "messages/pm/pm_dialog_screen_state.h"
#include "shell/home/speech_recognizer.h"

#include "core/async/async.h"
#include "core/async/clock.h"
#include "core/decorations/decor_asset_resolvers.h"
#include "core/messages/conversation_utils.h"
#include "core/messages/messages_api.h"
#include "core/messages/open_conversations.h"
#include "core/session/user_session.h"
#include "core/settings/app_settings.h"
#include "core/texts/translate.h"
#include "core/values/json_value_readers.h"
#include "core/widgets/member_avatar.h"

namespace quorvinel {
namespace {

PmThreadFetcher& threadFetcherForTesting() {
    static PmThreadFetcher fetcher;
    return fetcher;
}

}  // namespace

PmDialogScreenState::PmDialogScreenState(QObject* parent) : QObject(parent) {
    fetchThread_ = threadFetcherForTesting();
    if (!fetchThread_) fetchThread_ = &MessagesApi::getPmThread;
    initActionsApi();
    initPages();
    initLiveApi();
    initPeerActions();
    // A reaction the server took may have changed others' counts: one poll
    // brings them (a poll already running covers it).
    connect(this, &PmDialogScreenState::pollRequested, this, [this] {
        launch([self = QPointer<PmDialogScreenState>(this)]() -> Task<void> {
            if (self) co_await self->pollThread();
        });
    });
}

PmDialogScreenState::~PmDialogScreenState() {
    // The recognizer is the process's: a run of this screen ends with it.
    if (listening_) {
        try {
            home::SpeechRecognizer::instance().stop();
        } catch (...) {
        }
    }
    // When the rail switches conversations the next screen opens before this
    // one goes: it already named its own peer, which must stay.
    if (started_ && OpenConversations::openPmPeerId() == peerId_) OpenConversations::setOpenPmPeerId(0);
    // The peer stops seeing the typing state at once, not at its expiry.
    const qint64 userId = signedInUserId();
    if (started_ && userId > 0 && !isSelfDialog()) {
        launch([setTyping = liveApi_.setTyping, peer = peerId_, userId]() -> Task<void> {
            try {
                co_await setTyping(peer, false, userId);
            } catch (...) {
            }
        });
    }
}

void PmDialogScreenState::setThreadFetcherForTesting(PmThreadFetcher fetcher) {
    threadFetcherForTesting() = std::move(fetcher);
}

void PmDialogScreenState::setPeerId(qint64 id) {
    if (started_ || id == peerId_) return;
    peerId_ = id;
    emit inputsChanged();
}

void PmDialogScreenState::setPeerName(const QString& name) {
    if (name == peerName_) return;
    peerName_ = name;
    constructedPeerName_ = name;
    emit inputsChanged();
    rebuild();
}

void PmDialogScreenState::setPeerAvatarUrl(std::optional<QString> url) {
    if (url == peerAvatarUrl_) return;
    peerAvatarUrl_ = std::move(url);
    emit inputsChanged();
    rebuild();
}

void PmDialogScreenState::setPeerGroupId(std::optional<qint64> id) {
    if (id == peerGroupId_) return;
    peerGroupId_ = id;
    emit inputsChanged();
    rebuild();
}

void PmDialogScreenState::setUnreadCount(int count) {
    if (started_ || count == unreadCount_) return;
    unreadCount_ = count;
    emit inputsChanged();
}

void PmDialogScreenState::setRailRows(QList<PmDialogListItem> rows) {
    railRows_ = std::move(rows);
    emit inputsChanged();
}

void PmDialogScreenState::setRailShowsFriends(bool friends) {
    if (friends == railShowsFriends_) return;
    railShowsFriends_ = friends;
    emit inputsChanged();
}

void PmDialogScreenState::setQmlPeerAvatarUrl(const QString& url) {
    setPeerAvatarUrl(url.isEmpty() ? std::nullopt : std::optional<QString>(url));
}

void PmDialogScreenState::setQmlPeerGroupId(const QVariant& id) {
    bool ok = false;
    const qint64 value = id.toLongLong(&ok);
    setPeerGroupId(id.isValid() && !id.isNull() && ok ? std::optional<qint64>(value) : std::nullopt);
}

QVariantList PmDialogScreenState::qmlRailRows() const {
    QVariantList rows;
    for (const PmDialogListItem& row : railRows_) rows << QVariant::fromValue(row);
    return rows;
}

void PmDialogScreenState::setQmlRailRows(const QVariantList& rows) {
    QList<PmDialogListItem> list;
    for (const QVariant& row : rows) {
        if (row.canConvert<PmDialogListItem>()) list << row.value<PmDialogListItem>();
    }
    setRailRows(std::move(list));
}

QVariantList PmDialogScreenState::qmlMessages() const {
    QVariantList out;
    out.reserve(list_.size());
    for (const PmMessage& m : list_.messages()) out << QVariant::fromValue(m);
    return out;
}

QVariant PmDialogScreenState::qmlPeerProfileOrStub() const { return QVariant::fromValue(peerProfileOrStub()); }

void PmDialogScreenState::rebuild() {
    // The view's list is rebuilt only when the messages changed.
    if (list_.messagesSignature() != publishedSignature_) {
        publishedSignature_ = list_.messagesSignature();
        emit messagesChanged();
    }
    emit stateChanged();
}

qint64 PmDialogScreenState::signedInUserId() const { return UserSession::instance().currentUserId(); }


// ---- predicates

bool PmDialogScreenState::usesTvLayout() {
    const AppSettings& settings = AppSettings::instance();
    return settings.buildUiMode() == AppUiMode::Tv && settings.uiMode() == AppUiMode::Tv;
}

bool PmDialogScreenState::showsRail(double screenWidth) { return !usesTvLayout() && screenWidth >= 320; }

double PmDialogScreenState::railWidthFor(double screenWidth, double screenHeight) {
    return conversationRailWidth(QSizeF(screenWidth, screenHeight));
}

bool PmDialogScreenState::wideLandscapeFor(double screenWidth, double screenHeight) {
    return isWideLandscape(QSizeF(screenWidth, screenHeight));
}

bool PmDialogScreenState::isSelfDialog() const {
    const qint64 own = signedInUserId();
    return own > 0 && peerId_ == own;
}

bool PmDialogScreenState::sendingBlocked() const { return !isSelfDialog() && (blockedByMe || blockedMe); }

std::optional<QString> PmDialogScreenState::blockedReason() const {
    if (!sendingBlocked()) return std::nullopt;
    return blockedByMe ? translateText(QStringLiteral("Вы заблокировали этого пользователя"))
                       : translateText(QStringLiteral("Пользователь запретил вам писать ему"));
}

bool PmDialogScreenState::peerIsAdministrator() const {
    const qint64 group = peerProfile ? peerProfile->groupId : peerGroupId_.value_or(0);
    return group == 1;
}

QString PmDialogScreenState::qmlLoadError() const { return loadError_ ? translateText(*loadError_) : QString(); }

UserProfile PmDialogScreenState::peerProfileOrStub() const {
    if (peerProfile) return *peerProfile;
    UserProfile stub;
    stub.id = peerId_;
    stub.name = peerName_;
    stub.avatarUrl = peerAvatarUrl_;
    stub.groupId = peerGroupId_.value_or(0);
    stub.groupTitle = QString();
    stub.isOnline = false;
    stub.profileVisibility = QStringLiteral("public");
    return stub;
}

bool PmDialogScreenState::canReport() const {
    const qint64 group = peerProfileOrStub().groupId;
    return !isSelfDialog() && group != 1 && group != 2 && group != 3;
}

std::optional<QList<PmDialogListItem>> PmDialogScreenState::railItems() const {
    if (!railFriendRows_.isEmpty()) return railFriendRows_;
    if (!railRows_.isEmpty()) return railRows_;
    return std::nullopt;
}

bool PmDialogScreenState::peerTypingNow() const {
    return peerTypingUntil && QDateTime::fromMSecsSinceEpoch(clock::nowMs()) < *peerTypingUntil;
}

bool PmDialogScreenState::peerOnlineNow() const { return peerProfile && isOnlineNow(*peerProfile); }

QColor PmDialogScreenState::peerAccentColor(const UserProfile& profile, const QColor& primary) {
    static const QColor redAccent(0xFF, 0x52, 0x52);
    static const QColor purple300(0xBA, 0x68, 0xC8);
    static const QColor lightGreen400(0x9C, 0xCC, 0x65);
    static const QColor grey500(0x9E, 0x9E, 0x9E);
    static const QColor cyan400(0x26, 0xC6, 0xDA);
    static const QColor indigo300(0x79, 0x86, 0xCB);
    const qint64 id = profile.groupId;
    const bool byTitle = id < 0 || id > 30 || id == 0 || id == 4 || id == 6 || (id >= 9 && id <= 13) || id == 16;
    if (!byTitle) {
        switch (id) {
        case 1: return redAccent;
        case 2:
        case 7: return purple300;
        case 3: return lightGreen400;
        case 5: return grey500;
        case 8: return cyan400;
        default: return indigo300;
        }
    }
    const QString title = profile.groupTitle.trimmed().toLower();
    const auto has = [&](const char* part) { return title.contains(QString::fromUtf8(part)); };
    if (has("админ") || has("admin")) return redAccent;
    if (has("даббер") || has("редактор")) return purple300;
    if (has("тех")) return cyan400;
    if (has("журналист")) return lightGreen400;
    if (has("класс") || has("гуру") || has("знаток") || has("властелин")) return indigo300;
    if (!has("прохож") && !has("гость")) return primary;
    return grey500;
}

QString PmDialogScreenState::clockTimeOf(const QDateTime& time) { return formatClockTime(time.toLocalTime()); }

QString PmDialogScreenState::headerAvatarUrl() const {
    std::optional<QString> url;
    if (peerProfile) {
        url = siteUrlWithAvatarCacheBust(peerProfile->avatarUrl);
        if (!url) url = peerProfile->avatarUrl;
    }
    if (!url) url = peerAvatarUrl_;
    return url.value_or(QString()).trimmed();
}

QString PmDialogScreenState::headerFramePath() const {
    return peerProfile ? memberAvatarOf(*peerProfile).framePath : QString();
}

QString PmDialogScreenState::headerDecorationPath() const {
    return peerProfile ? memberAvatarOf(*peerProfile).decorationPath : QString();
}

}  // namespace quorvinel

#include "moc_pm_dialog_screen_state.cpp"
