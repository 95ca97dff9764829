#include "core/settings/app_settings.h"

#include "core/prefs/preferences_store.h"
#include "core/settings/settings_persistence.h"
#include "core/startup/start_routines.h"

#include <QPointer>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace quorvinel {
namespace {

using settings_detail::persist;
using settings_detail::persistNow;
using settings_detail::settled;
using settings_detail::readOrDefault;

const QString kLoadContext = QStringLiteral("AppSettings.load");
const QString kPreferredUiModeKey = QStringLiteral("preferred_ui_mode");
const QString kInstallBuildUiModeKey = QStringLiteral("install_build_ui_mode");
const QString kBuildSignatureKey = QStringLiteral("applied_build_preferred_ui_mode_signature");
const QString kExtraTabsKey = QStringLiteral("home_extra_category_tabs_v1");
constexpr int kMaxExtraTabs = 5;

// Start-up loads the options before the first frame, after the tray.
const StartRoutineRegistration loadRoutine{{QStringLiteral("AppSettings.load"), StartPhase::BeforeFirstFrame, 200,
                                            [] { return AppSettings::instance().load(); }}};

// Trimmed and lower-cased, or none when not among `allowed`.
std::optional<QString> normalizedChoice(const QString& value, const QStringList& allowed) {
    const QString normalized = value.trimmed().toLower();
    if (!allowed.contains(normalized)) return std::nullopt;
    return normalized;
}

std::optional<double> clampedScale(double value) {
    // NaN would pass any clamp unchanged and reach every size in the app.
    if (std::isnan(value)) return std::nullopt;
    return std::clamp(value, AppSettings::kMinScale, AppSettings::kMaxScale);
}

QList<int> withoutHiddenTab(QList<int> ids) {
    ids.removeAll(AppSettings::kHiddenCategoryTab);
    return ids;
}

QString joinIds(const QList<int>& ids) {
    QStringList parts;
    for (int id : ids) parts << QString::number(id);
    return parts.join(QLatin1Char(','));
}

}  // namespace

QList<int> parseExtraCategoryTabs(const QString& text) {
    QList<int> ids;
    for (const QString& piece : text.split(QLatin1Char(','))) {
        bool ok = false;
        const qint64 id = piece.trimmed().toLongLong(&ok);
        if (!ok || id <= 0 || id > std::numeric_limits<int>::max() || ids.contains(int(id))) continue;
        ids << int(id);
        if (ids.size() == kMaxExtraTabs) break;
    }
    return ids;
}

#define QUORVINEL_CHOICE_ROW(name, Name, key, fallback, allowed) \
    {&State::name, key, fallback, QStringList QUORVINEL_SETTINGS_LIST allowed, &AppSettings::name##Changed},
#define QUORVINEL_FLAG_ROW(name, Name, key, fallback) {&State::name, key, fallback, &AppSettings::name##Changed},
#define QUORVINEL_SCALE_ROW(name, Name, key) {&State::name, key, &AppSettings::name##Changed},

const std::vector<AppSettings::ChoiceField>& AppSettings::choiceFields() {
    static const std::vector<ChoiceField> fields = {QUORVINEL_APP_SETTINGS(
        QUORVINEL_CHOICE_ROW, QUORVINEL_SETTINGS_SKIP, QUORVINEL_SETTINGS_SKIP, QUORVINEL_SETTINGS_SKIP)};
    return fields;
}

const std::vector<AppSettings::ChoiceField>& AppSettings::layoutFields() {
    static const std::vector<ChoiceField> fields = {QUORVINEL_APP_SETTINGS(
        QUORVINEL_SETTINGS_SKIP, QUORVINEL_SETTINGS_SKIP, QUORVINEL_SETTINGS_SKIP, QUORVINEL_CHOICE_ROW)};
    return fields;
}

const std::vector<AppSettings::FlagField>& AppSettings::flagFields() {
    static const std::vector<FlagField> fields = {QUORVINEL_APP_SETTINGS(
        QUORVINEL_SETTINGS_SKIP, QUORVINEL_FLAG_ROW, QUORVINEL_SETTINGS_SKIP, QUORVINEL_SETTINGS_SKIP)};
    return fields;
}

const std::vector<AppSettings::ScaleField>& AppSettings::scaleFields() {
    static const std::vector<ScaleField> fields = {QUORVINEL_APP_SETTINGS(
        QUORVINEL_SETTINGS_SKIP, QUORVINEL_SETTINGS_SKIP, QUORVINEL_SCALE_ROW, QUORVINEL_SETTINGS_SKIP)};
    return fields;
}

#undef QUORVINEL_CHOICE_ROW
#undef QUORVINEL_FLAG_ROW
#undef QUORVINEL_SCALE_ROW

AppSettings::AppSettings(BuildInfo build) : build_(std::move(build)) {}

AppSettings& AppSettings::instance() {
    // Never destroyed: QML singletons and listeners may hold it until exit.
    static AppSettings* const object = new AppSettings(BuildInfo{});
    return *object;
}

const ServiceReset AppSettings::testReset_([] { instance().resetToDefaults(); });

void AppSettings::resetToDefaults() {
    const State before = state_;
    build_ = BuildInfo{};
    loading_ = {};
    ++generation_;
    activeFullscreenFlags_.clear();
    state_ = State{};
    announceChanges(before);
}

void AppSettings::announceChanges(const State& before) {
    for (const auto* fields : {&choiceFields(), &layoutFields()}) {
        for (const ChoiceField& field : *fields) {
            if (before.*field.member != state_.*field.member) emit(this->*field.notify)();
        }
    }
    for (const FlagField& field : flagFields()) {
        if (before.*field.member != state_.*field.member) emit(this->*field.notify)();
    }
    for (const ScaleField& field : scaleFields()) {
        if (before.*field.member != state_.*field.member) emit(this->*field.notify)();
    }
    if (before.loaded != state_.loaded) emit loadedChanged();
    if (before.uiMode != state_.uiMode) emit uiModeChanged();
    if (before.buildUiMode != state_.buildUiMode) emit buildUiModeChanged();
    if (before.homeExtraCategoryTabs != state_.homeExtraCategoryTabs) emit homeExtraCategoryTabsChanged();
    emit changed();
}

QVariant AppSettings::buildUiModeValue() const {
    if (!state_.buildUiMode) return {};
    return QVariant::fromValue(*state_.buildUiMode);
}

Task<void> AppSettings::load() {
    if (state_.loaded) return Task<void>::ready();
    // A second call during the load waits for the same one.
    if (!loading_.isValid() || loading_.isReady()) loading_ = runLoad();
    return loading_;
}

Task<void> AppSettings::runLoad() {
    QPointer<AppSettings> self(this);
    const quint64 generation = generation_;
    const auto current = [&] { return self && generation_ == generation; };
    auto store = co_await PreferencesStore::instance();
    if (!current()) co_return;
    activeFullscreenFlags_.clear();
    co_await applySystemUiState();
    if (!current()) co_return;
    // Listeners hear of the load once, at its end.
    const State before = state_;
    const auto text = [&](const QString& key) {
        return readOrDefault([&] { return store->getString(key); }, kLoadContext);
    };

    for (const ChoiceField& field : choiceFields()) {
        const auto value = text(QString::fromLatin1(field.key));
        state_.*field.member = normalizedChoice(value.value_or(QString()), field.allowed).value_or(field.fallback);
    }
    for (const FlagField& field : flagFields()) {
        const QString key = QString::fromLatin1(field.key);
        state_.*field.member = readOrDefault([&] { return store->getBool(key); }, kLoadContext).value_or(field.fallback);
    }

    if (!state_.showHomeSectionHome && !state_.showHomeSectionChina && !state_.showHomeUserFeedTab && !state_.showHomeSectionNews &&
        !state_.showHomeSectionAnnouncements && !state_.showHomeSectionPreview) {
        state_.showHomeSectionHome = true;
        co_await persistNow(QStringLiteral("show_home_section_home"), true, kLoadContext);
        if (!current()) co_return;
    }

    co_await applyUiMode(store);
    if (!current()) co_return;

    for (const ScaleField& field : scaleFields()) {
        const QString name = QString::fromLatin1(field.key);
        const auto value = readOrDefault([&] { return store->getDouble(name); }, kLoadContext);
        state_.*field.member = value ? clampedScale(*value).value_or(1.0) : 1.0;
    }
    for (const ChoiceField& field : layoutFields()) {
        const auto value = text(QString::fromLatin1(field.key));
        state_.*field.member = normalizedChoice(value.value_or(QString()), field.allowed).value_or(field.fallback);
    }
    state_.homeExtraCategoryTabs = withoutHiddenTab(parseExtraCategoryTabs(text(kExtraTabsKey).value_or(QString())));

    state_.loaded = true;
    announceChanges(before);
}

// The build's mode wins on every start; without one, a mode pinned by an
// earlier install, else the user's preference.
Task<void> AppSettings::applyUiMode(std::shared_ptr<PreferencesStore> store) {
    // Only the writes follow the awaits; they touch nothing of this object.
    const auto text = [&](const QString& key) {
        return readOrDefault([&] { return store->getString(key); }, kLoadContext);
    };
    const std::optional<QString> preferred = text(kPreferredUiModeKey);
    const std::optional<QString> install = text(kInstallBuildUiModeKey);
    const std::optional<AppUiMode> build = uiModeFromBuildCode(build_.uiModeCode);

    if (build) {
        state_.uiMode = *build;
        state_.buildUiMode = *build;
        const QString name = appUiModeName(*build);
        QString number;
        try {
            if (build_.buildNumber) number = build_.buildNumber().trimmed();
        } catch (...) {
            number.clear();
        }
        const QString signature = number.isEmpty() ? name : name + QLatin1Char('@') + number;
        if (preferred != name) co_await persistNow(kPreferredUiModeKey, name, kLoadContext);
        if (install != name) co_await persistNow(kInstallBuildUiModeKey, name, kLoadContext);
        if (text(kBuildSignatureKey) != signature) co_await persistNow(kBuildSignatureKey, signature, kLoadContext);
        co_return;
    }

    std::optional<AppUiMode> pinned = pinnedUiMode(install.value_or(QString()));
    if (!pinned) pinned = pinnedUiMode(preferred.value_or(QString()));
    state_.buildUiMode = pinned;
    state_.uiMode = pinned ? *pinned : parseUiModePreference(preferred.value_or(QString()));
    const QString name = appUiModeName(state_.uiMode);
    if (preferred != name) co_await persistNow(kPreferredUiModeKey, name, kLoadContext);
    if (pinned && install != appUiModeName(*pinned)) {
        co_await persistNow(kInstallBuildUiModeKey, appUiModeName(*pinned), kLoadContext);
    }
}

namespace {
// Stores a changed option without making the setter wait; a failure is
// logged, told through storeFailed and fails the returned task.
Task<void> persistChangeNow(QPointer<AppSettings> self, QString key, PreferenceValue value) {
    const bool stored = co_await persistNow(key, value, QStringLiteral("AppSettings.set"));
    if (stored) co_return;
    if (self) emit self->storeFailed(key);
    throw std::runtime_error(QStringLiteral("The preference \"%1\" could not be stored").arg(key).toStdString());
}

}  // namespace

Task<void> AppSettings::setChoice(QString State::*member, const QString& value) {
    for (const auto* fields : {&choiceFields(), &layoutFields()}) {
        for (const ChoiceField& field : *fields) {
            if (field.member != member) continue;
            const auto normalized = normalizedChoice(value, field.allowed);
            if (!normalized || *normalized == state_.*member) return Task<void>::ready();
            state_.*member = *normalized;
            emit(this->*field.notify)();
            emit changed();
            Task<void> write = persistChangeNow(this, QString::fromLatin1(field.key), *normalized);
            lastWrite_ = settled(write);  // whenStored() never fails
            return write;
        }
    }
    return Task<void>::ready();
}

int AppSettings::visibleHomeSectionCount() const {
    int count = int(state_.homeExtraCategoryTabs.size());
    for (bool on : {state_.showHomeSectionHome, state_.showHomeSectionChina, state_.showHomeSectionNews,
                    state_.showHomeSectionAnnouncements, state_.showHomeSectionPreview, state_.showHomeUserFeedTab}) {
        if (on) ++count;
    }
    return count;
}

Task<void> AppSettings::setFlag(bool State::*member, bool value) {
    static const bool State::*const kHomeSections[] = {
        &State::showHomeSectionHome,          &State::showHomeSectionChina,   &State::showHomeSectionNews,
        &State::showHomeSectionAnnouncements, &State::showHomeSectionPreview, &State::showHomeUserFeedTab,
    };
    for (const FlagField& field : flagFields()) {
        if (field.member != member) continue;
        if (state_.*member == value) return Task<void>::ready();
        // The last visible home section stays; the caller tells the user.
        if (!value && visibleHomeSectionCount() <= 1 && std::find(std::begin(kHomeSections), std::end(kHomeSections),
                                                                  member) != std::end(kHomeSections)) {
            return Task<void>::ready();
        }
        state_.*member = value;
        emit(this->*field.notify)();
        emit changed();
        Task<void> write = persistChangeNow(this, QString::fromLatin1(field.key), value);
        lastWrite_ = settled(write);  // whenStored() never fails
        return write;
    }
    return Task<void>::ready();
}

Task<void> AppSettings::setScale(double State::*member, double value) {
    for (const ScaleField& field : scaleFields()) {
        if (field.member != member) continue;
        const auto clamped = clampedScale(value);
        if (!clamped) return Task<void>::ready();
        // Two decimals, half away from zero: 1.125 is 1.13.
        const double rounded = std::round(*clamped * 100.0) / 100.0;
        if (std::abs(rounded - state_.*member) < 0.001) return Task<void>::ready();
        state_.*member = rounded;
        emit(this->*field.notify)();
        emit changed();
        Task<void> write = persistChangeNow(this, QString::fromLatin1(field.key), rounded);
        lastWrite_ = settled(write);  // whenStored() never fails
        return write;
    }
    return Task<void>::ready();
}

Task<void> AppSettings::resetScales() {
    Task<void> font = setFontScale(1.0);
    Task<void> interface = setInterfaceScale(1.0);
    co_await font;
    co_await interface;
}

void AppSettings::setUiMode(AppUiMode mode) {
    if (mode == state_.uiMode) return;
    state_.uiMode = mode;
    emit uiModeChanged();
    emit changed();
    persist(kPreferredUiModeKey, appUiModeName(mode), QStringLiteral("AppSettings.setUiMode"));
}

void AppSettings::setHomeExtraCategoryTabs(const QList<int>& ids) {
    // 338 is skipped before the five are counted.
    QList<int> candidates = ids;
    candidates.removeAll(kHiddenCategoryTab);
    const QList<int> normalized = parseExtraCategoryTabs(joinIds(candidates));
    if (normalized == state_.homeExtraCategoryTabs) return;
    state_.homeExtraCategoryTabs = normalized;
    emit homeExtraCategoryTabsChanged();
    emit changed();
    persist(kExtraTabsKey, joinIds(normalized), QStringLiteral("AppSettings.setHomeExtraCategoryTabs"));
}

void AppSettings::clearExtraCategoryTabs() {
    if (state_.homeExtraCategoryTabs.isEmpty()) return;
    state_.homeExtraCategoryTabs.clear();
    const bool homeBack = visibleHomeSectionCount() == 0;
    if (homeBack) state_.showHomeSectionHome = true;
    emit homeExtraCategoryTabsChanged();
    if (homeBack) emit showHomeSectionHomeChanged();
    emit changed();
    launch([]() -> Task<void> {
        try {
            const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
            co_await store->remove(kExtraTabsKey);
        } catch (...) {
            settings_detail::logFailure(std::current_exception(), QStringLiteral("AppSettings.clearExtraCategoryTabs"));
        }
    });
    if (homeBack) persist(QStringLiteral("show_home_section_home"), true, QStringLiteral("AppSettings.clearExtraCategoryTabs"));
}

Task<void> AppSettings::setTvPlayerFullscreenActive(bool active) {
    const QString flag = QStringLiteral("tv_anime_player_fullscreen");
    if (active) {
        activeFullscreenFlags_.insert(flag);
    } else {
        activeFullscreenFlags_.remove(flag);
    }
    return applySystemUiState();
}

}  // namespace quorvinel

#include "moc_app_settings.cpp"
