#include "tournament_create_form.h"

#include "tournament_character_views.h"
#include "tournament_screen_rules.h"
#include "tournaments_screen_state.h"

#include "core/async/clock.h"
#include "core/errors.h"
#include "core/texts/translate.h"
#include "core/values/ecma_regex.h"

#include <algorithm>

namespace quorvinel {

namespace {

const QString kYearsFormatText = QStringLiteral("Укажите годы через запятую, например: 2025, 2026.");
const QString kLabelsMissingText = QStringLiteral("Введите названия своего формата на трёх языках.");

int localYear() { return clock::localNow().date().year(); }

QString joinYears(const QList<qint64>& years) {
    QStringList parts;
    for (qint64 year : years) parts << QString::number(year);
    return parts.join(u',');
}

// The text fields read as whole numbers.
std::optional<qint64> readInteger(const QString& text) {
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

}  // namespace

QList<qint64> parseTournamentYears(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return {};
    static const QRegularExpression separators = ecmaRegex(u"[,;\\s]+");
    QList<qint64> years;
    for (const QString& raw : trimmed.split(separators, Qt::SkipEmptyParts)) {
        const QString piece = raw.trimmed();
        if (piece.isEmpty()) continue;
        const std::optional<qint64> year = readInteger(piece);
        if (!year || *year < 1900 || *year > 2100) throw FormatException(kYearsFormatText);
        if (!years.contains(*year)) years.append(*year);
    }
    std::sort(years.begin(), years.end());
    return years;
}

TournamentCreateForm::TournamentCreateForm(TournamentsScreenState* screen, UserAccount account,
                                           std::shared_ptr<TournamentApi> api, QObject* parent)
    : QObject(parent), screen_(screen), account_(std::move(account)), api_(std::move(api)) {
    const int year = localYear();
    title_ = defaultAnimeTitle(year);
    years_ = QString::number(year);
}

TournamentCreateForm::~TournamentCreateForm() {
    if (picker_) picker_->dismiss();
}

QString TournamentCreateForm::defaultAnimeTitle(int year) {
    return translateTextWith(QStringLiteral("Лучшее аниме {year} года"), {{QStringLiteral("year"), year}});
}

QString TournamentCreateForm::defaultPersonTitle(int year) {
    return translateTextWith(QStringLiteral("Лучшие персонажи {year} года"), {{QStringLiteral("year"), year}});
}

QString TournamentCreateForm::candidateFilterSignature(const QString& included, const QString& excluded,
                                                       const QString& genre, const QString& mode,
                                                       const QString& label, const QString& labelRu,
                                                       const QString& labelUk, const QString& labelEn,
                                                       qint64 savedFormatId, const QString& yearsText) {
    const QString normalMode = mode.trimmed().toLower();
    const bool custom = normalMode == u"custom";
    const auto customPart = [&](const QString& value) { return custom ? value.trimmed().toLower() : QString(); };
    return QStringList{normalMode,
                       custom ? QString::number(savedFormatId) : QStringLiteral("0"),
                       customPart(label),
                       customPart(labelRu),
                       customPart(labelUk),
                       customPart(labelEn),
                       yearsText.trimmed(),
                       included.trimmed(),
                       excluded.trimmed(),
                       genre.trimmed().toLower()}
        .join(u'|');
}

bool TournamentCreateForm::offersSavedFormat(const TournamentVoteFormat& format) {
    if (format.entityType != u"person") return false;
    for (const QString* label : {&format.label, &format.labelRu, &format.labelUk, &format.labelEn}) {
        if (!label->trimmed().isEmpty()) return true;
    }
    return false;
}

void TournamentCreateForm::setText(QString& field, const QString& value) {
    if (field == value) return;
    field = value;
    rebuild();
}

// --- choices ---

void TournamentCreateForm::setParticipantType(const QString& type) {
    const int year = localYear();
    const QString animeTitle = defaultAnimeTitle(year);
    const QString personTitle = defaultPersonTitle(year);
    const QString current = title_.trimmed();
    participantType_ = type;
    if (type != u"person" && voteMode_ == u"custom") {
        voteMode_ = QStringLiteral("best");
        savedFormatId_ = 0;
        labelRu_.clear();
        labelUk_.clear();
        labelEn_.clear();
    }
    if (type == u"person" && current == animeTitle) title_ = personTitle;
    else if (type == u"anime" && current == personTitle) title_ = animeTitle;
    rebuild();
}

void TournamentCreateForm::setVoteMode(const QString& mode) {
    voteMode_ = mode;
    rebuild();
}

void TournamentCreateForm::setRoundDuration(double days) {
    roundDuration_ = days;
    rebuild();
}

void TournamentCreateForm::setSeedStrategy(const QString& strategy) {
    seedStrategy_ = strategy;
    rebuild();
}

void TournamentCreateForm::chooseSavedFormat(const TournamentVoteFormat& f) {
    savedFormatId_ = f.id;
    labelRu_ = localizedLabel(f.labelEn, f.label, f.labelRu, f.labelUk, QStringLiteral("ru"));
    labelUk_ = localizedLabel(f.labelEn, f.label, f.labelRu, f.labelUk, QStringLiteral("uk"));
    labelEn_ = localizedLabel(f.labelEn, f.label, f.labelRu, f.labelUk, QStringLiteral("en"));
    rebuild();
}

void TournamentCreateForm::chooseSavedFormatById(qint64 id) {
    for (const TournamentVoteFormat& format : offeredFormats()) {
        if (format.id == id) {
            chooseSavedFormat(format);
            return;
        }
    }
}

void TournamentCreateForm::customLabelEdited() {
    savedFormatId_ = 0;
    rebuild();
}

void TournamentCreateForm::filterFieldEdited() { rebuild(); }

void TournamentCreateForm::resetCharacterSelection() {
    selected_.clear();
    selectionSignature_.clear();
    rebuild();
}

void TournamentCreateForm::applyCharacterSelection(const QList<TournamentCandidate>& candidates,
                                                   const QString& signature) {
    selected_ = candidates;
    selectionSignature_ = signature;
    rebuild();
}

void TournamentCreateForm::sheetClosed() {
    sheetShown_ = false;
    if (picker_) picker_->dismiss();
}

// --- state ---

QString TournamentCreateForm::yearsKeyForSignature() const {
    try {
        return joinYears(parseTournamentYears(years_));
    } catch (const FormatException&) {
        return years_.trimmed();
    }
}

QString TournamentCreateForm::currentSignature() const {
    return candidateFilterSignature(categories_, excludedCategories_, genre_, voteMode_, labelRu_, labelRu_, labelUk_,
                                    labelEn_, savedFormatId_, yearsKeyForSignature());
}

bool TournamentCreateForm::stale() const { return !selected_.isEmpty() && currentSignature() != selectionSignature_; }

bool TournamentCreateForm::customLabelsMissing() const {
    return voteMode_ == u"custom" &&
           (labelRu_.trimmed().isEmpty() || labelUk_.trimmed().isEmpty() || labelEn_.trimmed().isEmpty());
}

QVariantList TournamentCreateForm::selectedAvatars() const {
    QVariantList out;
    for (const TournamentCandidate& candidate : selected_) out << tournamentSelectedAvatarModel(candidate);
    return out;
}

QString TournamentCreateForm::note() const {
    if (participantType_ == u"person" && stale()) {
        return translateText(QStringLiteral("Фильтры изменились — обновите ручной состав перед созданием турнира."));
    }
    if (participantType_ == u"person" && !selected_.isEmpty()) {
        return translateText(QStringLiteral(
            "Сервер повторно проверит выбранных персонажей и создаст турнир только из этого состава."));
    }
    return translateText(QStringLiteral("Система создаёт участников турнира из опубликованных DLE-материалов. "
                                        "Категории исключения отсекают лишнее сразу при создании."));
}

QList<TournamentVoteFormat> TournamentCreateForm::offeredFormats() const {
    QList<TournamentVoteFormat> out;
    if (!screen_) return out;
    for (const TournamentVoteFormat& format : screen_->voteFormats()) {
        if (offersSavedFormat(format)) out << format;
    }
    return out;
}

QVariantList TournamentCreateForm::savedFormats() const {
    QVariantList out;
    const QString language = appLanguage();
    for (const TournamentVoteFormat& f : offeredFormats()) {
        out << QVariantMap{{QStringLiteral("id"), f.id},
                           {QStringLiteral("label"), localizedLabel(f.labelEn, f.label, f.labelRu, f.labelUk, language)}};
    }
    return out;
}

void TournamentCreateForm::showMessage(const QString& text) const {
    if (screen_ && screen_->mounted()) screen_->_showMessage(text);
}

// --- actions ---

// The custom labels and the years both forms of the request need; a fault
// is shown and gives nothing.
std::optional<QList<qint64>> TournamentCreateForm::labelsAndYears() {
    if (customLabelsMissing()) {
        showMessage(translateText(kLabelsMissingText));
        return std::nullopt;
    }
    try {
        return parseTournamentYears(years_);
    } catch (const FormatException& error) {
        showMessage(translateText(error.message()));
        return std::nullopt;
    }
}

Task<void> TournamentCreateForm::submit() {
    if (submitting_) co_return;
    if (title_.trimmed().isEmpty()) {
        showMessage(translateText(QStringLiteral("Название турнира обязательно.")));
        co_return;
    }
    const std::optional<QList<qint64>> checked = labelsAndYears();
    if (!checked) co_return;
    const QList<qint64> years = *checked;
    const bool person = participantType_ == u"person";
    if (participantType_ == u"anime" && years.size() > 1) {
        showMessage(translateText(QStringLiteral("Для турнира аниме укажите один год.")));
        co_return;
    }
    QList<QString> keys;
    if (person) {
        QList<QString> raw;
        for (const TournamentCandidate& candidate : selected_) raw << candidate.entityKey;
        keys = cleanTournamentEntityKeys(raw);
    }
    if (keys.size() == 1) {
        showMessage(translateText(QStringLiteral("Выберите минимум двух персонажей.")));
        co_return;
    }
    if (!keys.isEmpty() && currentSignature() != selectionSignature_) {
        showMessage(translateText(QStringLiteral("Фильтры изменились. Обновите ручной выбор персонажей.")));
        co_return;
    }
    submitting_ = true;
    rebuild();

    TournamentCreateRequest request;
    request.entityType = participantType_;
    request.title = title_;
    request.description = description_;
    request.mode = voteMode_;
    request.voteFormatId = savedFormatId_;
    request.modeLabel = labelRu_;
    request.modeLabelRu = labelRu_;
    request.modeLabelUk = labelUk_;
    request.modeLabelEn = labelEn_;
    if (person) request.yearsKey = joinYears(years);
    request.year = participantType_ == u"anime" && !years.isEmpty() ? years.first() : 0;
    request.yearFrom = years.isEmpty() ? 0 : years.first();
    request.yearTo = years.isEmpty() ? 0 : years.last();
    request.categoryIds = categories_;
    request.excludeCategoryIds = excludedCategories_;
    request.genreFilter = genre_;
    request.candidateLimit = readInteger(candidateLimit_).value_or(128);
    request.roundsTotal = readInteger(rounds_).value_or(0);
    request.roundDurationDays = roundDuration_;
    request.seedStrategy = seedStrategy_;
    request.selectedEntityKeys = keys;
    request.userId = account_.id;

    QPointer<TournamentCreateForm> self(this);
    const QPointer<TournamentsScreenState> screen = screen_;
    const std::shared_ptr<TournamentApi> api = api_;
    std::optional<TournamentDetails> created;
    std::exception_ptr failure;
    try {
        created = co_await api->createTournament(request);
    } catch (...) {
        failure = std::current_exception();
    }
    const bool screenShown = screen && screen->mounted();
    const bool sheetShown = self && sheetShown_;
    if (created) {
        // Created on the server, but a sheet or screen that has gone shows
        // nothing of it.
        if (screenShown && sheetShown) {
            sheetShown_ = false;
            emit closeRequested();
            screen->_showCreatedTournament(*created);
            screen->_anchorServerClock(created->serverTime);
            screen->_reloadList();
            screen->_showMessage(translateText(QStringLiteral("Турнир создан. Первый раунд уже открыт.")));
        }
    } else if (screenShown) {
        screen->_showError(failure);
    }
    if (self && sheetShown_) {
        submitting_ = false;
        rebuild();
    }
}

Task<void> TournamentCreateForm::pickCharacters() {
    if (submitting_ || picker_) co_return;
    const std::optional<QList<qint64>> checked = labelsAndYears();
    if (!checked) co_return;
    const QList<qint64> years = *checked;
    const QString signature = currentSignature();
    emit fieldFocusReleased();
    const QList<TournamentCandidate> initial = selectionSignature_ == signature ? selected_
                                                                                : QList<TournamentCandidate>();
    QPointer<TournamentCreateForm> self(this);
    std::optional<TournamentCharacterPickerResult> result;
    try {
        result = co_await showCharacterPicker(categories_.trimmed(), excludedCategories_.trimmed(), genre_.trimmed(),
                                              initial, voteMode_, labelRu_, labelEn_, labelRu_, labelUk_, account_.id,
                                              savedFormatId_, years);
    } catch (...) {
        co_return;
    }
    if (!self || !result || !sheetShown_) co_return;
    applyCharacterSelection(result->characters, signature);
}

Task<std::optional<TournamentCharacterPickerResult>> TournamentCreateForm::showCharacterPicker(
    QString included, QString excluded, QString genre, QList<TournamentCandidate> preselected, QString mode,
    QString label, QString labelEn, QString labelRu, QString labelUk, qint64 userId, qint64 savedFormatId,
    QList<qint64> years) {
    TournamentCandidatesQuery filters;
    filters.categoryIds = included;
    filters.excludeCategoryIds = excluded;
    filters.genreFilter = genre;
    filters.mode = mode;
    filters.modeLabel = label;
    filters.modeLabelEn = labelEn;
    filters.modeLabelRu = labelRu;
    filters.modeLabelUk = labelUk;
    filters.userId = userId;
    filters.voteFormatId = savedFormatId;
    filters.yearFrom = years.isEmpty() ? 0 : years.first();
    filters.yearTo = years.isEmpty() ? 0 : years.last();
    filters.yearsKey = joinYears(years);
    const std::shared_ptr<TournamentApi> api = api_;
    TournamentCandidateLoader loader = [api, filters](qint64 offset, qint64 pageSize, QString search, QString names,
                                                      bool allYears) {
        TournamentCandidatesQuery query = filters;
        query.offset = offset;
        query.pageSize = pageSize;
        query.search = std::move(search);
        query.characterNames = std::move(names);
        query.characterNamesAllYears = allYears;
        return api->fetchTournamentCandidates(std::move(query));
    };

    auto* picker = new TournamentCharacterPicker(std::move(loader), preselected, this);
    picker_ = picker;
    Completer<std::optional<TournamentCharacterPickerResult>> done;
    auto settled = std::make_shared<bool>(false);
    connect(picker, &TournamentCharacterPicker::finished, this, [this, picker, done, settled](bool applied) mutable {
        if (*settled) return;
        *settled = true;
        if (picker_ == picker) picker_ = nullptr;
        done.complete(applied ? picker->result() : std::nullopt);
        picker->deleteLater();
    });
    connect(picker, &QObject::destroyed, this, [done, settled]() mutable {
        if (*settled) return;
        *settled = true;
        done.complete(std::nullopt);
    });
    emit pickerOpened(picker);
    picker->start();
    co_return co_await done.task();
}

}  // namespace quorvinel

#include "moc_tournament_create_form.cpp"
