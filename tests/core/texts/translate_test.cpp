#include "core/texts/translate.h"
#include "core/texts/translate_testing.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include <QRegularExpression>
#include <QSet>

namespace quorvinel {
namespace {

namespace seams = translate_testing;

class TextsTranslateTest : public ::testing::Test {
protected:
    void SetUp() override {
        setAppLanguageSource([this] { return language; });
        seams::clearTextMemo();
        seams::resetTextTemplates();
    }
    void TearDown() override {
        setAppLanguageSource({});
        seams::clearTextMemo();
        seams::resetTextTemplates();
    }

    QString language = QStringLiteral("ru");
};

QSet<QString> placeholdersOf(QStringView text) {
    static const QRegularExpression pattern(QStringLiteral("\\{([^}]+)\\}"));
    QSet<QString> names;
    auto matches = pattern.globalMatch(text);
    while (matches.hasNext()) names.insert(matches.next().captured(1));
    return names;
}

std::vector<std::pair<QString, std::span<const TextEntry>>> allDictionaries() {
    std::vector<std::pair<QString, std::span<const TextEntry>>> all;
    for (int i = 0; i < 5; ++i) all.emplace_back(QString::number(i + 1), textDictionary(i));
    all.emplace_back(QStringLiteral("keyed"), keyedTextDictionary());
    return all;
}

TEST_F(TextsTranslateTest, EveryEntryHasThreeTextsThatKeepTheKeysPlaceholders) {
    QStringList faults;
    int entries = 0;
    for (const auto& [name, dictionary] : allDictionaries()) {
        for (const TextEntry& entry : dictionary) {
            ++entries;
            const QSet<QString> needed = placeholdersOf(entry.key);
            const std::pair<const char*, QStringView> texts[] = {{"ru", entry.ru}, {"uk", entry.uk}, {"en", entry.en}};
            for (const auto& [lang, text] : texts) {
                if (text.isEmpty()) {
                    faults << QStringLiteral("%1 \"%2\": no %3 text").arg(name, entry.key, QLatin1String(lang));
                    continue;
                }
                const QSet<QString> missing = needed - placeholdersOf(text);
                for (const QString& placeholder : missing)
                    faults << QStringLiteral("%1 \"%2\" %3 lacks {%4}")
                                  .arg(name, entry.key, QLatin1String(lang), placeholder);
            }
        }
    }
    EXPECT_GT(entries, 0);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// A text shown in one language is written in it: no Cyrillic in English, no
// letters only Russian has in Ukrainian, none only Ukrainian has in Russian.
// Language names stay in their own language, and so does a name quoted in «».
TEST_F(TextsTranslateTest, EachTextIsWrittenInItsOwnLanguage) {
    static const QRegularExpression quotedNames(QStringLiteral("«[^»]*»"));
    const QSet<QString> ownNames = {QStringLiteral("Русский"), QStringLiteral("Українська")};
    const struct {
        const char* language;
        QStringView TextEntry::*text;
        QRegularExpression foreign;
    } rules[] = {
        {"en", &TextEntry::en, QRegularExpression(QStringLiteral("[\\x{0400}-\\x{04FF}]"))},
        {"uk", &TextEntry::uk, QRegularExpression(QStringLiteral("[ЫыЭэЪъЁё]"))},
        {"ru", &TextEntry::ru, QRegularExpression(QStringLiteral("[ІіЇїЄєҐґ]"))},
    };
    QStringList faults;
    for (const auto& [name, dictionary] : allDictionaries()) {
        for (const TextEntry& entry : dictionary) {
            for (const auto& rule : rules) {
                QString text = (entry.*rule.text).toString();
                if (ownNames.contains(text)) continue;
                text.remove(quotedNames);
                if (text.contains(rule.foreign))
                    faults << QStringLiteral("%1 \"%2\" %3: %4")
                                  .arg(name, entry.key, QLatin1String(rule.language), (entry.*rule.text).toString());
            }
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

TEST_F(TextsTranslateTest, DictionariesStartWithTheirFirstKeys) {
    const char16_t* firstKeys[] = {u"Быстрые действия", u"+10 сек",
                                   u"Укажите годы через запятую, например: 2025, 2026.",
                                   u"Новое личное сообщение", u"Открыть турнир, {count} участников"};
    for (int i = 0; i < 5; ++i) {
        ASSERT_FALSE(textDictionary(i).empty()) << i;
        EXPECT_EQ(textDictionary(i).front().key, QStringView(firstKeys[i])) << i;
    }
    EXPECT_TRUE(textDictionary(5).empty());
    EXPECT_TRUE(textDictionary(-1).empty());
}

TEST_F(TextsTranslateTest, KeyedDictionaryHoldsItsKeysInOrder) {
    const QStringList expected = QStringLiteral(
        "Роли и права|Настройка прав администраторов|Роли участников меняются через меню рядом с именем|"
        "Откройте список участников и нажмите на кнопку действий|Основные настройки беседы|app_title|"
        "title_anime|title_schedule|title_my_list|title_profile|nav_home|nav_schedule|nav_my_list|"
        "nav_profile|login|messages|settings|general|appearance|customization|settings_tab_main|"
        "settings_tab_customization|home_page|anime_page|notifications|playback|storage|support|technical|"
        "language|auto_theme|auto_theme_sub|accent_color|version|check_updates|report_bug|donate|telegram|"
        "copy_login|donate_hint|pm_mute_except_admin|default_player|player_internal|player_voice|"
        "autoplay_next|default_quality|traffic_saver|traffic_saver_sub|offline_cache|offline_cache_sub|"
        "show_recently_viewed_home|show_recently_viewed_home_sub|hide_home_sections|hide_home_sections_sub|"
        "hide_on_anime_page|anime_block_description|anime_block_characters|anime_block_screenshots|"
        "clear_posters|clear_history|clear_player_temp|clear_recent|clear_offline_cache|active_api_source|"
        "active_player_source|up_to_date|update_available|download_update|whats_new|copied|"
        "open_admin_dialogs|guest_login_hint|cache_cleared|history_cleared|failed|confirm_action|"
        "confirm_cache_action|cancel|clear|load_failed|no_data_yet|recently|today_at|Сегодня|yesterday_at|"
        "days_ago|ranks_title|ranks_month|ranks_all_time|ranks_reset_in|ranks_no_data_subtitle|"
        "ranks_top3_only|ranks_top3_only_subtitle|offline_no_downloads_title|offline_no_downloads_message|"
        "downloads_active|download_overlay_episode_single|download_overlay_episode_plural|downloaded_anime|"
        "all_downloaded|all_downloaded_title|all_short|all_and_settings|download_settings|"
        "offline_general_settings|offline_player_cache|offline_download_quality|"
        "offline_download_quality_hint|offline_all_downloaded_anime|offline_clear_all_downloads|"
        "offline_downloaded_data_cache_note|legacy_offline_downloads_notice_title|"
        "legacy_offline_downloads_notice_message|delete_and_redownload|downloads_cleared|"
        "offline_latest_downloads_subtitle|downloaded_at|downloaded_episodes_count|downloaded_anime_count|"
        "episode_short|all_episodes|show_all_episodes|open_title|details_and_episodes|overview_tab|"
        "offline_welcome_title|offline_welcome_message|window_minimize|tv_voice_button").split(u'|');
    ASSERT_EQ(expected.size(), 129);
    QStringList actual;
    for (const TextEntry& entry : keyedTextDictionary()) actual << entry.key.toString();
    EXPECT_EQ(actual, expected);
}

struct KeyedRow {
    const char16_t* key;
    const char16_t* ru;
    const char16_t* uk;
    const char16_t* en;
};

TEST_F(TextsTranslateTest, KeyedTextsGiveTheirLanguageElseRussianElseTheKey) {
    const KeyedRow rows[] = {
        {u"app_title", u"Quorvinel", u"Quorvinel", u"Quorvinel"},
        {u"nav_home", u"Главная", u"Головна", u"Home"},
        {u"login", u"Войти", u"Увійти", u"Sign in"},
        {u"playback", u"Плеер", u"Плеєр", u"Player"},
        {u"storage", u"Кеш и данные", u"Кеш і дані", u"Cache and data"},
        {u"language", u"Язык приложения", u"Мова застосунку", u"App language"},
        {u"accent_color", u"Второй основной цвет", u"Другий основний колір", u"Secondary accent color"},
        {u"active_player_source", u"Текущий player-host", u"Поточний player-host", u"Current player host"},
        {u"today_at", u"Сегодня в", u"Сьогодні о", u"Today at"},
        {u"days_ago", u"дн. назад", u"дн. тому", u"days ago"},
        {u"download_overlay_episode_plural", u"Серии:", u"Серії:", u"Episodes:"},
        {u"Роли и права", u"Роли и права", u"Ролі та права", u"Roles and rights"},
        // The TV voice button: the texts' "Голос" is a poll's "Voted".
        {u"tv_voice_button", u"Голос", u"Голос", u"Voice"},
        // Keys it does not hold come back as they are, in every language.
        {u"Быстрые действия", u"Быстрые действия", u"Быстрые действия", u"Быстрые действия"},
        {u"no_such_key", u"no_such_key", u"no_such_key", u"no_such_key"},
    };
    for (const auto& row : rows) {
        const QString key = QString::fromUtf16(row.key);
        const std::pair<const char16_t*, const char16_t*> languages[] = {{u"ru", row.ru}, {u"uk", row.uk}, {u"en", row.en}};
        for (const auto& [lang, expected] : languages) {
            language = QString::fromUtf16(lang);
            EXPECT_EQ(translateKeyedText(key), QString::fromUtf16(expected)) << key.toStdString() << " " << language.toStdString();
        }
        language = QStringLiteral("de");
        EXPECT_EQ(translateKeyedText(key), QString::fromUtf16(row.ru)) << key.toStdString();
    }
    EXPECT_EQ(seams::textMemoSize(), 0);
}

// Counts are shown as the number, a blank and the keyed text, so the text must read on from a number
// in the middle of a line; the legacy notice names the version whose downloads may be incomplete.
TEST_F(TextsTranslateTest, CountTextsReadOnFromANumberAndTheLegacyNoticeNamesItsVersion) {
    for (const QString& lang : {QStringLiteral("ru"), QStringLiteral("uk"), QStringLiteral("en")}) {
        language = lang;
        for (const QString& key : {QStringLiteral("downloaded_anime_count"), QStringLiteral("downloaded_episodes_count")}) {
            const QString text = translateKeyedText(key);
            ASSERT_FALSE(text.isEmpty());
            EXPECT_NE(text, key);
            EXPECT_TRUE(text.front().isLower()) << key.toStdString() << " [" << lang.toStdString() << "] "
                                                << text.toStdString();
        }
        EXPECT_TRUE(translateKeyedText(QStringLiteral("legacy_offline_downloads_notice_message")).contains(u"1.0.5"))
            << lang.toStdString();
    }
    language = QStringLiteral("ru");
    EXPECT_EQ(translateKeyedText(QStringLiteral("downloaded_episodes_count")), QStringLiteral("серий скачано"));
    EXPECT_EQ(translateKeyedText(QStringLiteral("downloaded_anime_count")), QStringLiteral("аниме скачано"));
}

struct TextCase {
    const char16_t* text;
    const char16_t* language;
    const char16_t* expected;
};

void expectTranslations(QString& language, std::initializer_list<TextCase> cases) {
    for (const auto& c : cases) {
        language = QString::fromUtf16(c.language);
        EXPECT_EQ(translateText(QString::fromUtf16(c.text)), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.text).toStdString() << " [" << language.toStdString() << "]";
    }
}

TEST_F(TextsTranslateTest, ExactKeysGiveTheEntrysTextWithoutTouchingTheMemo) {
    expectTranslations(language, {
        {u"Быстрые действия", u"ru", u"Быстрые действия"},
        {u"Быстрые действия", u"uk", u"Швидкі дії"},
        {u"Быстрые действия", u"en", u"Quick actions"},
        {u"Быстрые действия", u"de", u"Быстрые действия"},
        // Keys in two dictionaries: the earlier one wins.
        {u"Фильм", u"en", u"Movie"},
        {u"Фильм", u"uk", u"Фільм"},
        {u"Не удалось открыть почту. Адрес скопирован: {email}", u"en",
         u"Failed to open mail. Address copied: {email}"},
        // Keys that are not the Russian text.
        {u"Досягнення", u"ru", u"Достижения"},
        {u"Досягнення", u"uk", u"Досягнення"},
        {u"Досягнення", u"en", u"Achievements"},
        {u"Усі", u"ru", u"Все"},
        {u"Усі", u"en", u"All"},
        {u"Українська назва", u"ru", u"Украинское название"},
        {u"Українська назва", u"en", u"Ukrainian name"},
        {u"English name", u"ru", u"Английское название"},
        {u"English name", u"uk", u"Англійська назва"},
        {u"Наприклад: Найкрасивіші", u"ru", u"Например: Самые красивые"},
        {u"For example: Most beautiful", u"uk", u"Наприклад: Найкрасивіші"},
        {u"For example: Most beautiful", u"en", u"For example: Most beautiful"},
        // Plural forms are separate keys.
        {u"{count} серия", u"uk", u"{count} серія"},
        {u"{count} серия", u"en", u"{count} episode"},
        {u"{count} серии", u"uk", u"{count} серії"},
        {u"{count} серии", u"en", u"{count} episodes"},
        {u"{count} эпизода", u"uk", u"{count} епізоди"},
        {u"{count} голосов", u"en", u"{count} votes"},
        {u"{count} голосов", u"uk", u"{count} голосів"},
        // Placeholders may move.
        {u"Был в сети {date}", u"uk", u"Був у мережі {date}"},
        {u"Был в сети {date}", u"en", u"Last seen {date}"},
        {u"{days}д {hours}ч {minutes}м", u"uk", u"{days}д {hours}год {minutes}хв"},
        {u"{days}д {hours}ч {minutes}м", u"en", u"{days}d {hours}h {minutes}m"},
        {u"Фильм-{number}", u"en", u"Movie {number}"},
        {u"Закреплено: {value}{value2}", u"en", u"Pinned: {value}{value2}"},
        // The product name stays.
        {u"Вход в Quorvinel", u"uk", u"Вхід в Quorvinel"},
        {u"Вход в Quorvinel", u"en", u"Sign in to Quorvinel"},
        {u"Топ-100 Quorvinel", u"uk", u"Топ-100 Quorvinel"},
        {u"Топ-100 Quorvinel", u"en", u"Quorvinel Top 100"},
    });
    EXPECT_EQ(seams::textMemoSize(), 0);
}

TEST_F(TextsTranslateTest, BuiltTextsFitTheirTemplates) {
    expectTranslations(language, {
        {u"5 серии", u"uk", u"5 серії"},
        {u"12 серии", u"en", u"12 episodes"},
        {u"5 серии", u"de", u"5 серии"},
        {u"Был в сети 12.03.2025 в 10:00", u"en", u"Last seen 12.03.2025 в 10:00"},
        {u"1д 2ч 3м", u"en", u"1d 2h 3m"},
        {u"Фильм-2", u"en", u"Movie 2"},
        // Adjacent placeholders: the lazy first group takes nothing.
        {u"Закреплено: AB", u"en", u"Pinned: AB"},
        {u"Вход в Quorvinel", u"en", u"Sign in to Quorvinel"},
        // "." takes line breaks too.
        {u"Не удалось загрузить\nрейтинг. Попробуйте ещё раз чуть позже.", u"en",
         u"Couldn't загрузить\nрейтинг. Please try again a bit later."},
        // Anchored at both ends: a trailing line break is not swallowed.
        {u"5 серии\n", u"uk", u"5 серии\n"},
        // Whatever stands before the literal part is the capture.
        {u"Всего 5 серии", u"uk", u"Всего 5 серії"},
        // Another ending is no fit ("{count} серий" is a template of its own).
        {u"5 серийка", u"uk", u"5 серийка"},
        // Case-sensitive.
        {u"5 СЕРИИ", u"uk", u"5 СЕРИИ"},
    });
}

TEST_F(TextsTranslateTest, UnknownTextComesBackUnchangedAndIsThenAnsweredFromTheMemo) {
    const QString text = QStringLiteral("Совсем неизвестный текст");
    for (const char* lang : {"ru", "uk", "en", "de"}) {
        language = QLatin1String(lang);
        EXPECT_EQ(translateText(text), text) << lang;
    }
    EXPECT_EQ(seams::textMemoSize(), 4);

    // A template that would now fit does not change the remembered answer.
    static constexpr TextEntry fitting{u"Совсем {what} текст", u"Совсем {what} текст", u"Зовсім {what} текст",
                                       u"Quite {what} text"};
    seams::setTextTemplates({*TextTemplate::fromEntry(fitting)});
    language = QStringLiteral("en");
    EXPECT_EQ(translateText(text), text);
    EXPECT_EQ(translateText(QStringLiteral("Совсем другой текст")), QStringLiteral("Quite другой text"));
    EXPECT_EQ(seams::textMemoSize(), 5);
}

TEST_F(TextsTranslateTest, AnEmptyTranslationFallsThroughToTheNextTemplateThenToTheSource) {
    static constexpr TextEntry emptyUk{u"{n} штук", u"{n} штук", u"", u"{n} pieces"};
    static constexpr TextEntry full{u"{count} штук", u"{count} штук", u"{count} штук (уk)", u"{count} pcs"};
    seams::setTextTemplates({*TextTemplate::fromEntry(emptyUk), *TextTemplate::fromEntry(full)});
    expectTranslations(language, {
        {u"3 штук", u"uk", u"3 штук (уk)"},
        {u"3 штук", u"en", u"3 pieces"},
    });

    seams::clearTextMemo();
    seams::setTextTemplates({*TextTemplate::fromEntry(emptyUk)});
    expectTranslations(language, {{u"3 штук", u"uk", u"3 штук"}});
}

TEST_F(TextsTranslateTest, ApplyTakesTheLanguageElseRussianAndGivesNothingWithoutAText) {
    static constexpr TextEntry noUk{u"{n} штук", u"{n} штук ru", QStringView(), u"{n} pieces"};
    static constexpr TextEntry noTexts{u"{n} штук", QStringView(), QStringView(), QStringView()};
    const auto withRussian = TextTemplate::fromEntry(noUk);
    const auto withNone = TextTemplate::fromEntry(noTexts);
    ASSERT_TRUE(withRussian && withNone);
    EXPECT_EQ(withRussian->apply(QStringLiteral("7 штук"), u"uk"), QStringLiteral("7 штук ru"));
    EXPECT_EQ(withRussian->apply(QStringLiteral("7 штук"), u"en"), QStringLiteral("7 pieces"));
    EXPECT_FALSE(withRussian->apply(QStringLiteral("7 штуки"), u"en").has_value());
    EXPECT_FALSE(withNone->apply(QStringLiteral("7 штук"), u"en").has_value());
}

// A text that lacks the key's literal parts where the pattern wants them is
// turned away without the pattern (which compiles on first use): Qt asks
// for keys of its own at start, before the first frame.
TEST_F(TextsTranslateTest, ATemplateTurnsAwayTextsWithoutItsLiteralPartsInPlace) {
    struct Row { const char16_t* key; const char16_t* text; bool fits; };
    const Row rows[] = {
        {u"{count} серии", u"3 серии", true},
        {u"{count} серии", u"QT_LAYOUT_DIRECTION", false},
        {u"{count} серии", u"3 серии!", false},
        {u"Серия {n} из {m}", u"Серия 3 из 12", true},
        {u"Серия {n} из {m}", u"Серия 3 от 12", false},
        {u"Серия {n} из {m}", u"Серия  из ", true},
        {u"ab{x}ba", u"aba", false},
        {u"ab{x}ba", u"abba", true},
        // (A key of one letter takes values without letters only.)
        {u"{a} и {b}", u"1 и 2", true},
        {u"{a} и {b}", u"1, 2", false},
        {u"Строка {a}\n", u"Строка 1\n", true},
    };
    for (const Row& row : rows) {
        const TextEntry entry{row.key, row.key, row.key, row.key};
        const auto textTemplate = TextTemplate::fromEntry(entry);
        ASSERT_TRUE(textTemplate) << QString::fromUtf16(row.key).toStdString();
        const QString text = QString::fromUtf16(row.text);
        EXPECT_EQ(textTemplate->mayFit(text), row.fits) << text.toStdString();
        EXPECT_EQ(textTemplate->pattern().match(text).hasMatch(), row.fits) << text.toStdString();
        EXPECT_EQ(textTemplate->apply(text, u"en").has_value(), row.fits) << text.toStdString();
    }
    // Every dictionary key, its placeholders filled, still fits its template.
    static const QRegularExpression placeholder(QStringLiteral("\\{[^}]+\\}"));
    int checked = 0;
    for (const TextTemplate& textTemplate : buildTextTemplates()) {
        QString filled = textTemplate.texts().key.toString();
        filled.replace(placeholder, QStringLiteral("7"));
        EXPECT_TRUE(textTemplate.mayFit(filled)) << filled.toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

// A letter of the key glued to a placeholder is a word of its own, and a key
// of one or two letters takes values without letters: "{seconds}с" takes
// "5с", never a text that merely ends in "с", and "{date} в {time}" never a
// sentence with "в" in it, either of which it would turn into another text.
TEST_F(TextsTranslateTest, ALetterGluedToAPlaceholderIsAWordOfItsOwn) {
    struct Row { const char16_t* key; const char16_t* text; std::optional<QString> en; };
    const Row rows[] = {
        {u"{seconds}с", u"5с", QStringLiteral("5s")},
        {u"{seconds}с", u"12 с", QStringLiteral("12 s")},
        {u"{seconds}с", u"с", QStringLiteral("s")},
        {u"{seconds}с", u"Новый класс", std::nullopt},
        {u"Комментарий к R{round}", u"Комментарий к R2", QStringLiteral("Комментарий к R2")},
        {u"Комментарий к R{round}", u"Комментарий к Rome", std::nullopt},
        {u"ab{x}ba", u"ab-ba", QStringLiteral("ab-ba")},
        {u"ab{x}ba", u"abxba", std::nullopt},
        {u"ab{x}ba", u"ab x-y ba", QStringLiteral("ab x-y ba")},
        {u"ab{x}ba", u"ab xyba", std::nullopt},
        {u"{m}м {s}с", u"1м 2с", QStringLiteral("1м 2s")},
        {u"{m}м {s}с", u"Том 2с", std::nullopt},
        // A key of one or two letters takes values without letters only.
        {u"{seconds}с", u"Весь лес", std::nullopt},
        {u"{date} в {time}", u"12.03 в 10:00", QStringLiteral("12.03 в 10:00")},
        {u"{date} в {time}", u"Давайте соберёмся в комнате (40)", std::nullopt},
        {u"С {date}", u"С днём рождения", std::nullopt},
    };
    for (const Row& row : rows) {
        const QString key = QString::fromUtf16(row.key);
        QString en = key;
        en.replace(QStringLiteral("}с"), QStringLiteral("}s"));
        const TextEntry entry{row.key, row.key, row.key, en};
        const auto textTemplate = TextTemplate::fromEntry(entry);
        ASSERT_TRUE(textTemplate) << key.toStdString();
        const QString text = QString::fromUtf16(row.text);
        EXPECT_EQ(textTemplate->apply(text, u"en"), row.en) << key.toStdString() << " / " << text.toStdString();
    }
    // Through the app's own dictionary, a text ending in "с" stays itself.
    expectTranslations(language, {
        {u"5с", u"en", u"5s"},
        {u"1м 30с", u"en", u"1m 30s"},
        {u"Новый класс", u"en", u"Новый класс"},
        {u"12.03 в 10:00", u"en", u"12.03 at 10:00"},
        {u"3 из 5", u"en", u"3 of 5"},
        {u"Давайте соберёмся в комнате (40)", u"en", u"Давайте соберёмся в комнате (40)"},
        {u"Один из нас", u"en", u"Один из нас"},
    });
}

TEST_F(TextsTranslateTest, ARepeatedPlaceholderTakesTheFirstCaptureInBothPlaces) {
    static constexpr TextEntry twice{u"{name} и снова {name}", u"{name} и снова {name}",
                                     u"{name} і знову {name}", u"{name} and again {name}"};
    const auto textTemplate = TextTemplate::fromEntry(twice);
    ASSERT_TRUE(textTemplate);
    EXPECT_EQ(textTemplate->names(), QStringList({QStringLiteral("name"), QStringLiteral("name")}));
    EXPECT_EQ(textTemplate->apply(QStringLiteral("Аня и снова Боря"), u"en"), QStringLiteral("Аня and again Аня"));
}

TEST_F(TextsTranslateTest, OnlyKeysWithLettersBesidePlaceholdersGiveTemplates) {
    struct Row {
        const char16_t* key;
        std::optional<QStringList> names;
    };
    const Row rows[] = {
        {u"{count} серии", QStringList{"count"}},
        {u"Закреплено: {value}{value2}", QStringList{"value", "value2"}},
        {u"{days}д {hours}ч {minutes}м", QStringList{"days", "hours", "minutes"}},
        {u"Top {n}", QStringList{"n"}},
        {u"{value} ({value2})", std::nullopt},
        {u"{value} {value2}", std::nullopt},
        {u"{title} • {time}", std::nullopt},
        {u"{count}", std::nullopt},
        {u"{} слово", std::nullopt},
        {u"без скобок", std::nullopt},
        {u"слово {", std::nullopt},
        {u"} слово {", std::nullopt},
    };
    for (const auto& row : rows) {
        const TextEntry entry{row.key, row.key, row.key, row.key};
        const auto textTemplate = TextTemplate::fromEntry(entry);
        ASSERT_EQ(textTemplate.has_value(), row.names.has_value()) << QString::fromUtf16(row.key).toStdString();
        if (textTemplate) {
            EXPECT_EQ(textTemplate->names(), *row.names);
        }
    }
}

TEST_F(TextsTranslateTest, PlaceholderOnlyKeysAreFoundByExactLookup) {
    for (const auto& textTemplate : buildTextTemplates()) {
        EXPECT_NE(textTemplate.texts().key, u"{value} ({value2})");
        EXPECT_NE(textTemplate.texts().key, u"{value} {value2}");
    }
    EXPECT_EQ(translateTextWith(QStringLiteral("{value} ({value2})"),
                                {{QStringLiteral("value"), QStringLiteral("Наруто")}, {QStringLiteral("value2"), 2002}}),
              QStringLiteral("Наруто (2002)"));
    EXPECT_EQ(seams::textMemoSize(), 0);
}

TEST_F(TextsTranslateTest, TemplatesFollowTheDictionariesInLookupOrder) {
    // Every key with a letter beside its placeholders gives one template, in
    // dictionary order and each dictionary's own order; the ten keys standing
    // in two dictionaries give two.
    std::vector<const TextEntry*> expected;
    for (int d = 0; d < 5; ++d) {
        for (const TextEntry& entry : textDictionary(d)) {
            const QString key = entry.key.toString();
            QString rest = key;
            rest.remove(QRegularExpression(QStringLiteral("\\{[^}]+\\}")));
            if (rest.size() != key.size() && rest.contains(QRegularExpression(QStringLiteral(u"[А-Яа-яЁёІіЇїЄєҐґA-Za-z]"))))
                expected.push_back(&entry);
        }
    }
    const auto templates = buildTextTemplates();
    ASSERT_EQ(templates.size(), expected.size());
    for (size_t i = 0; i < templates.size(); ++i) {
        EXPECT_EQ(templates[i].texts().key, expected[i]->key) << i;
        EXPECT_EQ(templates[i].texts().en, expected[i]->en) << i;
    }
    EXPECT_EQ(templates.back().texts().key, u"Открыть турнир, {count} участников");

    // Both entries of a key held twice give a template; the first one is used.
    const QString mail = QStringLiteral("Не удалось открыть почту. Адрес скопирован: {email}");
    EXPECT_EQ(std::count_if(templates.begin(), templates.end(),
                            [&](const TextTemplate& t) { return t.texts().key == mail; }),
              2);
    language = QStringLiteral("en");
    EXPECT_EQ(translateText(QStringLiteral("Не удалось открыть почту. Адрес скопирован: a@b.test")),
              QStringLiteral("Failed to open mail. Address copied: a@b.test"));
}

// Qt translates its own error texts on worker threads: the first misses may
// build the template list on several threads at once.
TEST_F(TextsTranslateTest, ThreadsTranslatingAtOnceShareOneTemplateList) {
    language = QStringLiteral("en");
    const QString mail = QStringLiteral("Не удалось открыть почту. Адрес скопирован: a@b.test");
    std::vector<QString> results(6);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < results.size(); ++i) {
        threads.emplace_back([&, i] {
            for (int round = 0; round < 20; ++round) {
                results[i] = translateText(mail + QString::number(round));
                translateText(QStringLiteral("Some unknown text %1").arg(round));
            }
        });
    }
    for (auto& thread : threads) thread.join();
    for (const QString& result : results)
        EXPECT_EQ(result, QStringLiteral("Failed to open mail. Address copied: a@b.test19"));
}

TEST_F(TextsTranslateTest, TheFirstFittingTemplateWins) {
    static constexpr TextEntry first{u"{a} штук", u"{a} штук", u"{a} first", u"{a} first"};
    static constexpr TextEntry second{u"{b} штук", u"{b} штук", u"{b} second", u"{b} second"};
    seams::setTextTemplates({*TextTemplate::fromEntry(first), *TextTemplate::fromEntry(second)});
    EXPECT_EQ(matchTextTemplate(QStringLiteral("2 штук"), u"en"), QStringLiteral("2 first"));
    EXPECT_FALSE(matchTextTemplate(QStringLiteral("2 штуки"), u"en").has_value());
}

TEST_F(TextsTranslateTest, TranslateTextWithFillsPlaceholdersInTheCallersOrder) {
    language = QStringLiteral("en");
    const QString sent = QStringLiteral(
        "Код отправлен на {email}. Он действует {minutes} мин. Можно изменить логин или e-mail и запросить новый код.");
    EXPECT_EQ(translateTextWith(sent, {{QStringLiteral("email"), QStringLiteral("a***@mail.test")},
                                       {QStringLiteral("minutes"), 15}}),
              QStringLiteral("The code was sent to a***@mail.test. It is valid for 15 min. You can change the login "
                             "or e-mail and request a new code."));

    language = QStringLiteral("ru");
    const QString seen = QStringLiteral("Был в сети {date}");
    // A null value removes the placeholder; a name the text lacks changes nothing.
    EXPECT_EQ(translateTextWith(seen, {{QStringLiteral("date"), QVariant::fromValue(nullptr)}}),
              QStringLiteral("Был в сети "));
    EXPECT_EQ(translateTextWith(seen, {{QStringLiteral("date"), QVariant()}}), QStringLiteral("Был в сети "));
    EXPECT_EQ(translateTextWith(seen, {{QStringLiteral("time"), QStringLiteral("10:00")}}), seen);
    EXPECT_EQ(translateTextWith(seen, TextValues{}), seen);

    // A value may bring a placeholder that a later entry fills.
    const QString chained = QStringLiteral("{a}");
    EXPECT_EQ(translateTextWith(chained, TextValues{{QStringLiteral("a"), QStringLiteral("{b}")},
                                                    {QStringLiteral("b"), QStringLiteral("x")}}),
              QStringLiteral("x"));
    EXPECT_EQ(translateTextWith(chained, TextValues{{QStringLiteral("b"), QStringLiteral("x")},
                                                    {QStringLiteral("a"), QStringLiteral("{b}")}}),
              QStringLiteral("{b}"));

    const QVariantMap map{{QStringLiteral("value"), QStringLiteral("A")}, {QStringLiteral("value2"), QVariant()}};
    EXPECT_EQ(translateTextWith(QStringLiteral("Закреплено: {value}{value2}"), map), QStringLiteral("Закреплено: A"));
}

TEST_F(TextsTranslateTest, TheMemoIsClearedWholeOnThe4098thDistinctMiss) {
    for (int i = 1; i <= 4097; ++i) translateText(QStringLiteral("промах %1").arg(i));
    EXPECT_EQ(seams::textMemoSize(), 4097);
    translateText(QStringLiteral("промах 1"));
    EXPECT_EQ(seams::textMemoSize(), 4097);

    translateText(QStringLiteral("промах 4098"));
    EXPECT_EQ(seams::textMemoSize(), 1);
    translateText(QStringLiteral("промах 4098"));
    EXPECT_EQ(seams::textMemoSize(), 1);
    // The same text in another language is another entry.
    language = QStringLiteral("uk");
    translateText(QStringLiteral("промах 4098"));
    EXPECT_EQ(seams::textMemoSize(), 2);
}

TEST_F(TextsTranslateTest, TheLanguageIsReadOnEveryCallAndDefaultsToRussian) {
    language = QStringLiteral("en");
    EXPECT_EQ(translateText(QStringLiteral("Войти")), QStringLiteral("Sign in"));
    language = QStringLiteral("uk");
    EXPECT_EQ(translateText(QStringLiteral("Войти")), QStringLiteral("Увійти"));
    setAppLanguageSource({});
    EXPECT_EQ(appLanguage(), QStringLiteral("ru"));
    EXPECT_EQ(translateText(QStringLiteral("Войти")), QStringLiteral("Войти"));
}

}  // namespace
}  // namespace quorvinel
