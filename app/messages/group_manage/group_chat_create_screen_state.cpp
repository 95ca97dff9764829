#include "messages/group_manage/group_chat_create_screen_state.h"

#include "core/async/async.h"
#include "core/errors.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "core/widgets/avatar_rules.h"
#include "messages/group_manage/group_chat_name_rules.h"
#include "messages/group_manage/group_manage_services.h"

#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

namespace quorvinel {

QString GroupChatNameInput::filter(const QString& text) const { return chatTitleInputFilter(text); }

QString GroupChatNameInput::edit(const QString& before, const QString& edited) const {
    return chatTitleFieldEdit(before, edited);
}

int GroupChatNameInput::maxLength() const { return kGroupChatNameMaxLength; }

GroupChatCreateScreenState::GroupChatCreateScreenState(QObject* parent) : QObject(parent) {}

GroupChatCreateScreenState::~GroupChatCreateScreenState() { disposed_ = true; }

void GroupChatCreateScreenState::setName(const QString& name) {
    if (name_ == name) return;
    name_ = name;
    emit changed();
}

QString GroupChatCreateScreenState::filterName(const QString& text) { return chatTitleInputFilter(text); }

int GroupChatCreateScreenState::maxNameLength() const { return kGroupChatNameMaxLength; }

QString GroupChatCreateScreenState::avatarSource() const {
    if (avatarBytes_.isEmpty()) return {};
    const QString mime = avatarExtension_ == u"jpg" ? QStringLiteral("image/jpeg") : QStringLiteral("image/") + avatarExtension_;
    return QStringLiteral("data:") + mime + QStringLiteral(";base64,") + QString::fromLatin1(avatarBytes_.toBase64());
}

QString GroupChatCreateScreenState::circleLetter() const {
    const QString trimmed = name_.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("+") : avatarLetter(trimmed);
}

void GroupChatCreateScreenState::toast(const QString& text) {
    const auto& show = GroupManageServices::current().showToast;
    if (show && shown()) show(view_, text);
}

Task<void> GroupChatCreateScreenState::pickAvatar() {
    if (busy_ || !shown()) co_return;
    const QPointer<GroupChatCreateScreenState> self(this);
    const std::optional<PickedImageFile> file = co_await GroupManageServices::current().pickImage();
    if (!self || !self->shown() || !file) co_return;
    const PickedImageFile picked = *file;
    QFuture<ChatAvatarPick> reading =
        QtConcurrent::run([picked]() { return readChatAvatarFile(picked.path, picked.name, picked.bytes); });
    const ChatAvatarPick avatar = co_await reading;
    if (!self || !self->shown()) co_return;
    if (avatar.failure) {
        // An earlier avatar stays.
        self->toast(translateText(*avatar.failure));
        co_return;
    }
    self->avatarBytes_ = avatar.bytes;
    self->avatarExtension_ = avatar.extension;
    emit self->changed();
}

Task<void> GroupChatCreateScreenState::create() {
    const qint64 uid = UserSession::instance().currentUserId();
    if (uid <= 0 || busy_ || !shown()) co_return;
    const QString folded = collapseGroupChatName(name_);
    if (const std::optional<QString> refusal = validateGroupChatName(folded)) {
        toast(translateText(*refusal));
        co_return;
    }
    const QPointer<GroupChatCreateScreenState> self(this);
    busy_ = true;
    emit changed();
    const bool withAvatar = !avatarBytes_.isEmpty();
    const QString base64 = withAvatar ? QString::fromLatin1(avatarBytes_.toBase64()) : QString();
    const QString fileName = withAvatar ? QStringLiteral("chat_avatar.") + avatarExtension_ : QString();
    std::optional<GroupChat> chat;
    std::exception_ptr failure;
    try {
        chat = co_await GroupManageServices::current().createGroupChat(folded, base64, fileName, uid);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !self->shown()) co_return;
    self->busy_ = false;
    emit self->changed();
    if (chat) {
        self->disposed_ = true;
        emit self->created(QVariant::fromValue(*chat));
        co_return;
    }
    self->toast(translateText(stripExceptionPrefix(failure).replace(QStringLiteral("Exception: "), QString())));
}

void GroupChatCreateScreenState::requestPickAvatar() {
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->pickAvatar();
    });
}

void GroupChatCreateScreenState::requestCreate() {
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->create();
    });
}

}  // namespace quorvinel

#include "moc_group_chat_create_screen_state.cpp"
