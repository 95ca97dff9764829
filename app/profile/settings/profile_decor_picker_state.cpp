#include "profile/settings/profile_decor_picker_state.h"

#include "core/async/async.h"
#include "core/decorations/decor_asset_names.h"
#include "core/decorations/decor_asset_resolvers.h"
#include "core/decorations/profile_decor_catalog.h"
#include "core/decorations/profile_media_paths.h"
#include "core/messages/chat_records.h"
#include "core/net/site_url_normalisation.h"
#include "core/texts/translate.h"
#include "core/values/date_texts.h"

#include <QDateTime>
#include <QPointer>

#include <algorithm>

namespace quorvinel {
namespace {

QString trimmedKey(const std::optional<QString>& value) { return value ? value->trimmed() : QString(); }

std::optional<QString> resolverPath(ProfileDecorHubKind kind, const QString& key) {
    switch (kind) {
    case ProfileDecorHubKind::Header: return resolveProfileHeaderPath(key);
    case ProfileDecorHubKind::Frame: return profileFrameAssetPath(key, false);
    case ProfileDecorHubKind::Avatar: return profileAvatarAssetPath(key);
    case ProfileDecorHubKind::Background: return resolveProfileBackgroundPath(key);
    }
    return std::nullopt;
}

QList<DecorAssetItem> prizeList(ProfileDecorHubKind kind) {
    switch (kind) {
    case ProfileDecorHubKind::Header: return ProfileDecorCatalog::prizeHeaders();
    case ProfileDecorHubKind::Frame: return ProfileDecorCatalog::prizeFrames();
    case ProfileDecorHubKind::Avatar: return ProfileDecorCatalog::prizeAvatars();
    case ProfileDecorHubKind::Background: return ProfileDecorCatalog::prizeBackgrounds();
    }
    return {};
}

QList<DecorAssetItem> builtInList(const QString& prefix, const QString& folder, const QString& kind) {
    QList<DecorAssetItem> items;
    for (int i = 1; i <= 6; ++i) {
        DecorAssetItem item;
        item.key = prefix + QString::number(i);
        item.path = folder + item.key + QStringLiteral(".webp");
        item.kind = kind;
        items << item;
    }
    return items;
}

}  // namespace

const QList<ProfileDecorKindInfo>& profileDecorKinds() {
    static const QList<ProfileDecorKindInfo> kinds{
        {ProfileDecorHubKind::Header, QStringLiteral("header"), QStringLiteral("Шапка"), QStringLiteral("шапку"),
         QStringLiteral("profile_header"), QStringLiteral("Эксклюзивная шапка"),
         QStringLiteral("assets/profile_headers/"), QStringLiteral(".webm")},
        {ProfileDecorHubKind::Frame, QStringLiteral("frame"), QStringLiteral("Рамка"), QStringLiteral("рамку"),
         QStringLiteral("profile_frame"), QStringLiteral("Эксклюзивная рамка"),
         QStringLiteral("assets/profile_frames/"), QStringLiteral(".webp")},
        {ProfileDecorHubKind::Avatar, QStringLiteral("avatar"), QStringLiteral("Фото"), QStringLiteral("фото"),
         QStringLiteral("profile_avatar"), QStringLiteral("Эксклюзивное фото"),
         QStringLiteral("assets/profile_avatars/"), QStringLiteral(".webp")},
        {ProfileDecorHubKind::Background, QStringLiteral("background"), QStringLiteral("Фон"), QStringLiteral("фон"),
         QStringLiteral("profile_background"), QStringLiteral("Эксклюзивный фон"),
         QStringLiteral("assets/profile_backgrounds/"), QStringLiteral(".webm")},
    };
    return kinds;
}

const ProfileDecorKindInfo& profileDecorKindInfo(ProfileDecorHubKind kind) {
    return profileDecorKinds()[std::clamp(int(kind), 0, 3)];
}

int profileDecorKindIndex(const QString& name) {
    const auto& kinds = profileDecorKinds();
    for (int i = 0; i < kinds.size(); ++i) {
        if (kinds[i].name == name) return i;
    }
    return 1;
}

ProfileDecorPickerHooks& profileDecorPickerHooks() {
    static ProfileDecorPickerHooks hooks;
    return hooks;
}

std::optional<QString> profileDecorCurrentKey(const UserAccount& account, ProfileDecorHubKind kind) {
    QString key;
    switch (kind) {
    case ProfileDecorHubKind::Header: key = trimmedKey(account.profileHeaderKey); break;
    case ProfileDecorHubKind::Frame: key = trimmedKey(account.profileFrameKey); break;
    case ProfileDecorHubKind::Avatar: key = trimmedKey(account.profileAvatarKey); break;
    case ProfileDecorHubKind::Background: key = trimmedKey(account.profileBackgroundKey); break;
    }
    if (key.isEmpty() || key == u"none") return std::nullopt;
    return key;
}

QStringList profileDecorExclusiveKeys(ProfileDecorHubKind kind, const QStringList& loaded, const UserAccount& account) {
    QStringList keys;
    const auto add = [&keys](const QString& raw) {
        const QString key = raw.trimmed();
        if (key.isEmpty() || key == u"none" || keys.contains(key)) return;
        keys << key;
    };
    for (const QString& key : loaded) add(key);
    for (const ProfileDecorGrant& grant : account.activeDecorGrants.grants(profileDecorKindInfo(kind).grantKind))
        add(grant.key);
    return keys;
}

QList<DecorAssetItem> profileDecorExclusiveVariants(ProfileDecorHubKind kind, const QStringList& exclusiveKeys) {
    QList<DecorAssetItem> variants;
    if (exclusiveKeys.isEmpty()) return variants;
    const ProfileDecorKindInfo& info = profileDecorKindInfo(kind);
    const QList<DecorAssetItem> prizes = prizeList(kind);
    for (const QString& key : exclusiveKeys) {
        if (const auto entry = findDecorItemByKey(prizes, key)) {
            variants << *entry;
            continue;
        }
        DecorAssetItem made;
        made.key = key;
        const std::optional<QString> resolved = resolverPath(kind, key);
        made.path = resolved && !resolved->isEmpty() ? *resolved : info.defaultFolder + key + info.defaultSuffix;
        made.kind = info.name;
        made.title = translateText(info.exclusiveTitle);
        variants << made;
    }
    std::stable_sort(variants.begin(), variants.end(),
                     [](const DecorAssetItem& a, const DecorAssetItem& b) { return naturalCompare(a.key, b.key) < 0; });
    return variants;
}

QList<DecorAssetItem> profileDecorCatalogVariants(ProfileDecorHubKind kind) {
    switch (kind) {
    case ProfileDecorHubKind::Header: {
        QList<DecorAssetItem> headers = ProfileDecorCatalog::headers();
        if (headers.isEmpty())
            headers = builtInList(QStringLiteral("header_"), QStringLiteral("assets/profile_headers/"),
                                  QStringLiteral("header"));
        return headers;
    }
    case ProfileDecorHubKind::Frame: {
        QList<DecorAssetItem> frames = ProfileDecorCatalog::frames();
        if (frames.isEmpty())
            frames = builtInList(QStringLiteral("frame_"), QStringLiteral("assets/profile_frames/"),
                                 QStringLiteral("frame"));
        return frames;
    }
    case ProfileDecorHubKind::Avatar: return ProfileDecorCatalog::avatars();
    case ProfileDecorHubKind::Background: return ProfileDecorCatalog::backgrounds();
    }
    return {};
}

QList<DecorAssetItem> profileDecorListedVariants(const QList<DecorAssetItem>& catalogue,
                                                 const QList<DecorAssetItem>& exclusive, bool exclusiveOnly,
                                                 const std::optional<QString>& currentKey) {
    QList<DecorAssetItem> listed;
    if (exclusiveOnly) {
        listed = exclusive;
    } else {
        listed = catalogue;
        for (const DecorAssetItem& item : exclusive) {
            auto it = std::find_if(listed.begin(), listed.end(),
                                   [&item](const DecorAssetItem& other) { return other.key == item.key; });
            if (it != listed.end()) *it = item;
            else listed << item;
        }
    }
    const QString current = currentKey.value_or(QString());
    std::stable_sort(listed.begin(), listed.end(), [&current](const DecorAssetItem& a, const DecorAssetItem& b) {
        const bool aCurrent = !current.isEmpty() && a.key == current;
        const bool bCurrent = !current.isEmpty() && b.key == current;
        if (aCurrent != bCurrent) return aCurrent;
        if (a.sortOrder != b.sortOrder) return a.sortOrder < b.sortOrder;
        return naturalCompare(a.key, b.key) < 0;
    });
    return listed;
}

QString profileDecorExclusiveChip(ProfileDecorHubKind kind, const QString& key, const UserAccount& account) {
    for (const ProfileDecorGrant& grant : account.activeDecorGrants.grants(profileDecorKindInfo(kind).grantKind)) {
        if (grant.key != key) continue;
        if (grant.expiresAt < 1) break;
        const QDateTime end = QDateTime::fromSecsSinceEpoch(grant.expiresAt).toLocalTime();
        return translateText(QStringLiteral("До")) + u' ' + formatShortDateTime(end);
    }
    return translateText(QStringLiteral("Эксклюзив"));
}

int profileDecorGridColumns(double width) { return width >= 330 ? 3 : 2; }

double profileDecorTileAspect(ProfileDecorHubKind kind, double width) {
    const bool wide = kind == ProfileDecorHubKind::Header || kind == ProfileDecorHubKind::Background;
    return wide && width >= 720 ? 1.58 : 1.0;
}

double profileDecorFrameAvatarSize(double side) {
    if (!std::isfinite(side)) side = 0;
    return std::min(std::clamp(0.63 * side, 71.0, 139.0), std::clamp(side - 40, 71.0, 139.0));
}

double profileDecorAvatarTileSize(double side) {
    if (!std::isfinite(side)) side = 0;
    return std::min(std::clamp(0.693 * side, 80.0, 162.0), std::clamp(side - 34, 80.0, 162.0));
}

ProfileDecorPickerState::ProfileDecorPickerState(UserAccount account, QString initialKind, QObject* parent)
    : QObject(parent), account_(std::move(account)), initialKind_(std::move(initialKind)) {
    loader_ = profileDecorPickerHooks().loadActiveGrants;
}

void ProfileDecorPickerState::start() {
    if (started_) return;
    started_ = true;
    selectedIndex_ = profileDecorKindIndex(initialKind_);
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->loadActiveGrants();
    });
}

void ProfileDecorPickerState::onTabChanged(int index) {
    const int clamped = std::clamp(index, 0, 3);
    if (clamped == selectedIndex_ || !mounted_) return;
    selectedIndex_ = clamped;
    rebuild();
}

Task<void> ProfileDecorPickerState::loadActiveGrants() {
    const QPointer<ProfileDecorPickerState> self(this);
    // One load at a time.
    if (loadingGrants_) co_return;
    loadingGrants_ = true;
    rebuild();
    ProfileDecorGrantKeys grants;
    try {
        if (loader_) grants = co_await loader_(account_.id);
    } catch (...) {
        // The account's own grants still give the exclusive variants.
        if (self && self->mounted_) {
            self->loadingGrants_ = false;
            self->rebuild();
        }
        co_return;
    }
    if (!self || !self->mounted_) co_return;
    QHash<int, QStringList> loaded;
    const auto& kinds = profileDecorKinds();
    for (int i = 0; i < kinds.size(); ++i) {
        for (const auto& [grantKind, keys] : grants) {
            if (grantKind != kinds[i].grantKind || keys.isEmpty()) continue;
            QStringList sorted(keys.cbegin(), keys.cend());
            std::sort(sorted.begin(), sorted.end(),
                      [](const QString& a, const QString& b) { return naturalCompare(a, b) < 0; });
            loaded[i] = sorted;
        }
    }
    self->loadedExclusiveKeys_ = loaded;
    self->loadingGrants_ = false;
    if (!self->anyExclusive()) self->exclusiveOnly_ = false;
    self->resetGrid();
    self->rebuild();
}

QStringList ProfileDecorPickerState::exclusiveKeys(ProfileDecorHubKind kind) const {
    return profileDecorExclusiveKeys(kind, loadedExclusiveKeys_.value(int(kind)), account_);
}

bool ProfileDecorPickerState::anyExclusive() const {
    for (const ProfileDecorKindInfo& info : profileDecorKinds()) {
        if (!exclusiveKeys(info.kind).isEmpty()) return true;
    }
    return false;
}

QList<DecorAssetItem> ProfileDecorPickerState::listed(ProfileDecorHubKind kind) const {
    const QList<DecorAssetItem> exclusive = profileDecorExclusiveVariants(kind, exclusiveKeys(kind));
    return profileDecorListedVariants(exclusiveOnly_ ? QList<DecorAssetItem>{} : profileDecorCatalogVariants(kind),
                                      exclusive, exclusiveOnly_, profileDecorCurrentKey(account_, kind));
}

int ProfileDecorPickerState::shownCount(ProfileDecorHubKind kind) const {
    const int length = int(listed(kind).size());
    if (length == 0) return 0;
    const int stored = visibleCounts_.value(int(kind), 0);
    return std::min(length, stored > 0 ? stored : kGrowthStep);
}

bool ProfileDecorPickerState::nearEnd(ProfileDecorHubKind kind) const {
    const auto it = scroll_.constFind(int(kind));
    if (it == scroll_.cend() || !it->attached || !it->measured || !(it->maxExtent > 0)) return true;
    return it->maxExtent - std::max(0.0, it->offset) <= kNearEnd;
}

void ProfileDecorPickerState::grow(ProfileDecorHubKind kind) {
    if (!mounted_) return;
    const int length = int(listed(kind).size());
    const int shown = shownCount(kind);
    if (shown >= length) return;
    visibleCounts_[int(kind)] = std::min(length, shown + kGrowthStep);
    rebuild();
}

void ProfileDecorPickerState::reportScroll(int kindIndex, bool attached, bool measured, double maxExtent,
                                           double offset) {
    if (kindIndex < 0 || kindIndex > 3) return;
    const auto finite = [](double v) { return std::isfinite(v) ? v : 0.0; };
    scroll_[kindIndex] = {attached, measured, finite(maxExtent), finite(offset)};
    const auto kind = ProfileDecorHubKind(kindIndex);
    if (attached && nearEnd(kind)) grow(kind);
}

void ProfileDecorPickerState::tileBuilt(int index) {
    const ProfileDecorHubKind kind = this->kind();
    const int shown = shownCount(kind);
    if (index != shown - 1 || shown >= int(listed(kind).size())) return;
    if (pendingGrowth_.contains(int(kind))) return;
    const int generation = gridGeneration_;
    pendingGrowth_.insert(int(kind));
    async::post([self = QPointer(this), kind, generation] {
        if (!self) return;
        self->pendingGrowth_.remove(int(kind));
        if (!self->mounted_ || self->gridGeneration_ != generation) return;
        if (self->nearEnd(kind)) self->grow(kind);
    });
}

void ProfileDecorPickerState::resetGrid() {
    ++gridGeneration_;
    pendingGrowth_.clear();
    visibleCounts_.clear();
    async::post([self = QPointer(this)] {
        if (self && self->mounted_) emit self->scrollToTopRequested();
    });
}

void ProfileDecorPickerState::chooseFilter(bool exclusive) {
    if (!mounted_) return;
    exclusiveOnly_ = exclusive && anyExclusive();
    resetGrid();
    rebuild();
}

void ProfileDecorPickerState::choose(const QString& key) {
    if (!mounted_ || key.isEmpty() || selection_) return;
    selection_ = ProfileDecorSelection{kindName(), key, false};
    emit finished();
}

void ProfileDecorPickerState::removeCurrent() {
    if (!mounted_ || !removeEnabled() || selection_) return;
    selection_ = ProfileDecorSelection{kindName(), std::nullopt, true};
    emit finished();
}

QStringList ProfileDecorPickerState::tabLabels() const {
    QStringList labels;
    for (const ProfileDecorKindInfo& info : profileDecorKinds()) labels << translateText(info.tabLabel);
    return labels;
}

QString ProfileDecorPickerState::kindName() const { return profileDecorKindInfo(kind()).name; }
QString ProfileDecorPickerState::removeNoun() const { return translateText(profileDecorKindInfo(kind()).removeNoun); }
bool ProfileDecorPickerState::removeEnabled() const { return profileDecorCurrentKey(account_, kind()).has_value(); }

QVariantList ProfileDecorPickerState::filterOptions() const {
    QVariantList options;
    options << QVariantMap{{QStringLiteral("label"), translateText(QStringLiteral("Все"))},
                           {QStringLiteral("exclusive"), false},
                           {QStringLiteral("selected"), !exclusiveOnly_}};
    if (anyExclusive()) {
        options << QVariantMap{{QStringLiteral("label"), translateText(QStringLiteral("Эксклюзивные"))},
                               {QStringLiteral("exclusive"), true},
                               {QStringLiteral("selected"), exclusiveOnly_}};
    }
    return options;
}

QString ProfileDecorPickerState::filterLabel() const {
    return translateText(exclusiveOnly_ ? QStringLiteral("Эксклюзивные") : QStringLiteral("Все"));
}

QString ProfileDecorPickerState::gridKey() const {
    return QStringLiteral("decor-grid-%1-%2-%3")
        .arg(kindName(), exclusiveOnly_ ? QStringLiteral("exclusive") : QStringLiteral("all"))
        .arg(gridGeneration_);
}

QString ProfileDecorPickerState::emptyText() const {
    return translateText(exclusiveOnly_ ? QStringLiteral("Активных эксклюзивов для этого раздела пока нет.")
                                        : QStringLiteral("Пока нет вариантов для этого раздела."));
}

QVariantList ProfileDecorPickerState::tiles() const {
    const ProfileDecorHubKind kind = this->kind();
    const QList<DecorAssetItem> items = listed(kind);
    const QStringList exclusive = exclusiveKeys(kind);
    const std::optional<QString> current = profileDecorCurrentKey(account_, kind);
    const QString filter = exclusiveOnly_ ? QStringLiteral("exclusive") : QStringLiteral("all");
    const int shown = shownCount(kind);
    QVariantList tiles;
    for (int i = 0; i < shown; ++i) {
        const DecorAssetItem& item = items[i];
        const bool isExclusive = exclusive.contains(item.key);
        tiles << QVariantMap{
            {QStringLiteral("key"), item.key},
            {QStringLiteral("objectName"), QStringLiteral("decor-tile-%1-%2-%3").arg(kindName(), filter, item.key)},
            {QStringLiteral("title"), item.title},
            {QStringLiteral("tooltip"), item.title.isEmpty() ? item.key : item.title},
            {QStringLiteral("path"), item.path},
            {QStringLiteral("lightPath"), item.pathFor(DecorBrightness::Light)},
            {QStringLiteral("darkPath"), item.pathFor(DecorBrightness::Dark)},
            {QStringLiteral("current"), current && item.key == *current},
            {QStringLiteral("exclusive"), isExclusive},
            {QStringLiteral("chip"), isExclusive ? profileDecorExclusiveChip(kind, item.key, account_) : QString()},
        };
    }
    return tiles;
}

QString ProfileDecorPickerState::avatarDecorationPath() const {
    const auto key = profileAvatarKeyOf(account_);
    return key ? profileAvatarAssetPath(*key).value_or(QString()) : QString();
}

QString ProfileDecorPickerState::avatarPhoto() const {
    if (!account_.avatarUrl) return {};
    const std::optional<QString> busted = siteUrlWithAvatarCacheBust(normalizeAvatarUrl(*account_.avatarUrl));
    return busted ? *busted : account_.avatarUrl->trimmed();
}

}  // namespace quorvinel

#include "moc_profile_decor_picker_state.cpp"
