// The room's small views: their numbers and texts as tables, and each view
// loaded once (no QML warning) with the Kodik sheet and the room card shot.

#include "core/session/in_memory_secure_store.h"
#include "rooms/screen/watch_room_screen_state.h"
#include "rooms/screen/watch_room_widget_rules.h"
#include "support/fresh_services.h"
#include "support/member_face.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/view_shot.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quorvinel {
namespace {

using namespace room_widgets;
using test::findItem;
using test::spinUntil;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(WatchRoomWidgetRules, SeekTargets) {
    struct Case {
        double seconds, duration;
        std::optional<double> internal;
    };
    for (const Case& c : {Case{1301, 1302, 1298.8}, Case{1300, 1302, 1300}, Case{-5, 1302, 0},
                          Case{12.34567, 0, 12.346}, Case{kNaN, 1302, std::nullopt},
                          Case{5000, kNaN, 5000}}) {
        const std::optional<double> got = internalSeekTarget(c.seconds, c.duration);
        ASSERT_EQ(got.has_value(), c.internal.has_value()) << c.seconds;
        if (got) EXPECT_NEAR(*got, *c.internal, 1e-9) << c.seconds << " of " << c.duration;
    }
    for (const auto& [in, out] : std::vector<std::pair<double, double>>{
             {-5, 0}, {kNaN, 0}, {std::numeric_limits<double>::infinity(), 0}, {42.5, 42.5}})
        EXPECT_EQ(kodikSeekTarget(in), out) << in;
}

TEST(WatchRoomWidgetRules, SpeedAndQualityChips) {
    QStringList labels;
    for (const double speed : kSpeedChips) labels << speedChipLabel(speed);
    EXPECT_EQ(labels, (QStringList{"0.75×", "1×", "1.25×", "1.50×", "2×"}));
    struct Speed {
        double room;
        std::optional<int> chip;
    };
    for (const Speed& c : {Speed{1.49, 3}, Speed{1.48, std::nullopt}, Speed{1, 1}, Speed{0.76, 0},
                           Speed{2.02, std::nullopt}, Speed{kNaN, std::nullopt}})
        EXPECT_EQ(selectedSpeedChip(c.room), c.chip) << c.room;
    struct Quality {
        const char* current;
        std::optional<int> chip;
    };
    for (const Quality& c : {Quality{"  AUTO ", 0}, Quality{"Авто", 0}, Quality{"", 0}, Quality{"aвто", std::nullopt},
                             Quality{"720", std::nullopt}, Quality{" 720p ", 2}, Quality{"360p", 4}})
        EXPECT_EQ(selectedKodikQualityChip(QString::fromUtf8(c.current)), c.chip) << c.current;
}

TEST(WatchRoomWidgetRules, ColumnsStackAndPicker) {
    struct Columns {
        int count;
        double width;
        bool two;
        int left;
    };
    for (const Columns& c : {Columns{2, 440, true, 1}, Columns{3, 440, true, 2}, Columns{3, 439, false, 3},
                             Columns{1, 900, false, 1}, Columns{0, 900, false, 0}, Columns{7, 600, true, 4},
                             Columns{4, kNaN, false, 4}}) {
        EXPECT_EQ(voiceListTwoColumns(c.count, c.width), c.two) << c.count << " at " << c.width;
        EXPECT_EQ(voiceListLeftCount(c.count, c.width), c.left) << c.count << " at " << c.width;
    }
    struct Stack {
        int shown, extra;
        double width;
        const char* label;
    };
    for (const Stack& c : {Stack{3, 4, 96, "+4"}, Stack{0, 0, 36, "+"}, Stack{1, 0, 36, "+"}, Stack{2, 0, 56, "+"},
                           Stack{5, 1, 136, "+1"}}) {
        EXPECT_EQ(avatarStackWidth(c.shown, c.extra), c.width) << c.shown << "+" << c.extra;
        EXPECT_EQ(avatarStackExtraLabel(c.extra), QString::fromUtf8(c.label));
    }
    EXPECT_EQ(memberInitial(QStringLiteral("  ann ")), "A");
    EXPECT_EQ(memberInitial(QStringLiteral("   ")), "?");
    for (const auto& [variants, loading, enabled] :
         std::vector<std::tuple<int, bool, bool>>{{0, false, false}, {1, false, false}, {2, false, true}, {2, true, false}})
        EXPECT_EQ(qualityPickerEnabled(variants, loading), enabled) << variants << loading;
}

TEST(WatchRoomWidgetRules, TitlesChipsAndLabels) {
    const auto room = [](Json json) { return WatchRoom::fromJson(json); };
    EXPECT_EQ(room({{"room_id", "a"}}).displayTitle(), "Комната");
    EXPECT_EQ(room({{"room_id", "a"}, {"anime_title", "Тетрадь"}}).displayTitle(), "Тетрадь");
    EXPECT_EQ(room({{"room_id", "a"}, {"title", "Вечер"}, {"anime_title", "Тетрадь"}}).displayTitle(), "Вечер");

    const auto chipLabels = [](const WatchRoom& r) {
        QStringList out;
        for (const auto& chip : summaryChips(r)) out << chip.first + "=" + chip.second;
        return out;
    };
    EXPECT_EQ(chipLabels(room({{"room_id", "a"}, {"player_type", "internal"}, {"auto_next_enabled", true},
                               {"members", Json::array({{{"user_id", 1}}, {{"user_id", 2}}})}})),
              (QStringList{"group=2/20", "skip_next=Авто"}))
        << "the members list counts when the server gives no count";
    EXPECT_EQ(chipLabels(room({{"room_id", "a"}, {"player_type", "voice"}, {"members_count", 7},
                               {"voice_translation_title", "  "}, {"auto_next_enabled", false}})),
              (QStringList{"group=7/20", "record_voice_over=Озвучка"}));

    EXPECT_EQ(episodeLabelOf(room({{"room_id", "a"}, {"episode_index", 0}})), "1 серия");
    EXPECT_EQ(episodeLabelOf(room({{"room_id", "a"}, {"episode_index", 4}, {"episode_title", " Финал "}})), "Финал");
    WatchRoomTranslationOption option;
    option.translationType = QStringLiteral("subtitles");
    EXPECT_EQ(option.displayLabel(), "Kodik · Субтитры");
    EXPECT_EQ(voiceOptionSubLine(QStringLiteral("1 серия"), option), "1 серия");
    option.qualityLabel = QStringLiteral("720p");
    EXPECT_EQ(voiceOptionSubLine(QStringLiteral("1 серия"), option), "1 серия • 720p");

    WatchRoomMember leader;
    leader.name = QStringLiteral("   ");
    EXPECT_EQ(leaderDisplayName(leader), "Создатель");
    // A decoration key that tries to leave the catalogue resolves to nothing.
    leader.profileFrameKey = QStringLiteral("../../etc/passwd");
    leader.profileAvatarKey = QStringLiteral("../secret.webp");
    leader.decorActive = true;
    const QVariantMap picture = watchRoomMemberPicture(leader);
    EXPECT_EQ(picture.value("framePath").toString(), QString());
    const QString decoration = picture.value("decorationPath").toString();
    EXPECT_FALSE(decoration.contains("..")) << decoration.toStdString();
    EXPECT_TRUE(decoration.isEmpty() || decoration.startsWith("assets/profile_avatars/")) << decoration.toStdString();
    EXPECT_EQ(picture.value("initial").toString(), "?");
}

class WatchRoomWidgetViews : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        test::resetServicesWithKeyring(keyring);
        window.resize(720, 900);
        window.setColor(Qt::black);
        window.show();
    }
    void TearDown() override {
        items.clear();
        resetServicesForTesting();
    }
    QQuickItem* load(const char* file, const QVariantMap& properties = {}, QSizeF size = {}) {
        QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Rooms/%1.qml").arg(file)));
        // Qt 6.4 crashes creating a component that did not compile.
        EXPECT_TRUE(component.isReady()) << file << ": " << component.errorString().toStdString();
        if (!component.isReady()) return nullptr;
        auto* item = qobject_cast<QQuickItem*>(component.createWithInitialProperties(properties));
        EXPECT_TRUE(item) << file << ": " << component.errorString().toStdString();
        if (!item) return nullptr;
        item->setParentItem(window.contentItem());
        if (size.isValid()) item->setSize(size);
        items.emplace_back(item);
        return item;
    }
    static QString text(QQuickItem* item) { return item ? item->property("text").toString() : QStringLiteral("<none>"); }

    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    test::QmlTestLoader loader;
    QQuickWindow window;
    std::vector<std::unique_ptr<QQuickItem>> items;
};

QVariantMap optionRow(int index, const QString& label, bool subtitles, bool selected) {
    return {{"index", index}, {"label", label}, {"subLine", "1 серия • 720p"}, {"subtitles", subtitles},
            {"selected", selected}};
}

// Room members wear the faces the one rule gives every member: the chosen
// frame and decoration with decorations on; with them off, only this month's
// rank frame.
TEST_F(WatchRoomWidgetViews, MemberPicturesWearTheActiveFrameAndDecoration) {
    WatchRoomMember decorated;
    decorated.userId = 2;
    decorated.name = QStringLiteral("newnick");
    decorated.userGroup = 4;
    decorated.decorActive = true;
    decorated.profileFrameKey = QStringLiteral("frame_2");
    decorated.profileAvatarKey = QStringLiteral("avatar_neko");
    WatchRoomMember inactive = decorated;
    inactive.userId = 3;
    inactive.decorActive = false;
    inactive.rankFrameKey = QStringLiteral("rank_1");
    inactive.rankFrameYearMonth = QDate::currentDate().year() * 100 + QDate::currentDate().month();
    QQuickItem* first = load("WatchRoomMemberPicture", {{"member", watchRoomMemberPicture(decorated)}});
    QQuickItem* second = load("WatchRoomMemberPicture", {{"member", watchRoomMemberPicture(inactive)}});
    ASSERT_TRUE(first && second);
    second->setX(60);
    ASSERT_TRUE(test::spinUntil([&] { return test::memberFaceUnder(first).frameShown; }));
    EXPECT_TRUE(test::memberFaceUnder(first).frame.endsWith(QLatin1String("frame_2.webp")));
    EXPECT_FALSE(test::memberFaceUnder(first).decoration.isEmpty());
    ASSERT_TRUE(test::memberFaceUnder(second).found);
    EXPECT_TRUE(test::memberFaceUnder(second).frame.endsWith(QLatin1String("rank_1.webp")));
    EXPECT_TRUE(test::memberFaceUnder(second).decoration.isEmpty());
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

TEST_F(WatchRoomWidgetViews, TheKodikSheetForALeaderAndForAFollower) {
    QVariantList options{optionRow(0, "AniLibria", false, true), optionRow(1, "Субтитры Стенд · Субтитры", true, false),
                         optionRow(2, "Studio Band", false, false)};
    QVariantMap values{{"open", true},     {"loading", false},          {"canChoose", true},
                       {"options", options}, {"roomSpeed", 1.49},       {"currentKodikQuality", " AUTO "},
                       {"personalQualitySet", false}};
    QQuickItem* sheet = load("WatchRoomKodikOptionsSheet", {{"values", values}}, QSizeF(640, 880));
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->objectName(), "watch-room-kodik-sheet");
    ASSERT_TRUE(spinUntil([&] { return findItem(sheet, "watch-room-speed-chip-3") != nullptr; }));
    EXPECT_TRUE(findItem(sheet, "watch-room-speed-chip-3")->property("selected").toBool()) << "1.49 is the 1.50× chip";
    EXPECT_EQ(findItem(sheet, "watch-room-speed-chip-3")->property("label").toString(), "1.50×");
    EXPECT_TRUE(findItem(sheet, "watch-room-quality-chip-0")->property("selected").toBool());
    QQuickItem* list = findItem(sheet, "watch-room-voice-option-list");
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->property("twoColumns").toBool());
    EXPECT_EQ(list->property("leftCount").toInt(), 2);
    EXPECT_FALSE(findItem(sheet, "watch-room-kodik-sheet-one-item-hint")->isVisible());
    spinUntil([] { return false; }, std::chrono::milliseconds(150));
    EXPECT_EQ(findItem(list, "watch-room-voice-option-tile")->width(), list->property("columnWidth").toDouble());
    EXPECT_GE(list->height(), 2 * 68.0) << "two rows on the left";

    spinUntil([] { return false; }, std::chrono::milliseconds(150));
    test::saveViewShot(window, QStringLiteral("watch-room-kodik-sheet"));

    // A follower: rows and speed chips inert, quality chips usable; one
    // option shows the one-item hint, none both panels.
    values["canChoose"] = false;
    values["options"] = QVariantList{optionRow(0, "Kodik", false, true)};
    sheet->setProperty("values", values);
    spinUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_FALSE(findItem(sheet, "watch-room-speed-chip-1")->isEnabled());
    EXPECT_TRUE(findItem(sheet, "watch-room-quality-chip-2")->isEnabled());
    EXPECT_FALSE(findItem(sheet, "watch-room-voice-option-tile")->isEnabled());
    EXPECT_TRUE(findItem(sheet, "watch-room-kodik-sheet-one-item-hint")->isVisible());
    EXPECT_FALSE(findItem(sheet, "watch-room-kodik-sheet-not-arrived")->isVisible());
    values["options"] = QVariantList{};
    values["currentKodikQuality"] = "720";
    sheet->setProperty("values", values);
    spinUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_TRUE(findItem(sheet, "watch-room-kodik-sheet-one-item-hint")->isVisible());
    EXPECT_TRUE(findItem(sheet, "watch-room-kodik-sheet-not-arrived")->isVisible());
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(findItem(sheet, QStringLiteral("watch-room-quality-chip-%1").arg(i).toUtf8().constData())
                         ->property("selected")
                         .toBool())
            << "720 without the p selects none";
    values["loading"] = true;
    sheet->setProperty("values", values);
    EXPECT_TRUE(findItem(sheet, "watch-room-kodik-sheet-spinner")->isVisible());
    EXPECT_EQ(loader.warnings().join(u'\n'), QString());
}

TEST_F(WatchRoomWidgetViews, TheRoomCardAndTheHeaderPieces) {
    QQuickItem* column = load("WatchRoomInfoChip", {{"icon", "group"}, {"label", "3/20"}});
    ASSERT_TRUE(column);
    column->setVisible(false);
    const QString longTitle = QString(400, QChar(u'Я'));
    QVariantMap room{{"title", "<b>" + longTitle + "</b>"},
                     {"poster", ""},
                     {"chips", QVariantList{QVariantMap{{"icon", "group"}, {"label", "3/20"}},
                                            QVariantMap{{"icon", "record_voice_over"}, {"label", "AniLibria"}},
                                            QVariantMap{{"icon", "skip_next"}, {"label", "Авто"}}}}};
    QQuickItem* card = load("WatchRoomSummaryCard", {{"room", room}}, QSizeF(420, 80));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->objectName(), "watch-room-card");
    {
        // The poster stands in a clip of its box's rounded corners.
        QQuickItem* clip = findItem(card, "watch-room-card-poster-clip");
        ASSERT_TRUE(clip);
        EXPECT_DOUBLE_EQ(clip->property("radius").toDouble(), findItem(card, "watch-room-card-poster")->property("radius").toDouble());
        EXPECT_GT(clip->property("radius").toDouble(), 0);
    }
    card->setPosition({16, 16});
    ASSERT_TRUE(spinUntil([&] { return findItem(card, "watch-room-info-chip") != nullptr; }));
    {
        // A long title stands still on one line, cut with an ellipsis.
        QQuickItem* title = findItem(card, "watch-room-card-title");
        ASSERT_TRUE(title);
        EXPECT_EQ(title->property("elide").toInt(), int(Qt::ElideRight));
        EXPECT_EQ(title->property("maximumLineCount").toInt(), 1);
        EXPECT_TRUE(title->property("truncated").toBool());
        EXPECT_EQ(title->property("textFormat").toInt(), int(Qt::PlainText)) << "a title is never markup";
        EXPECT_LE(title->width(), card->width());
    }

    QVariantMap leader{{"name", "<i>demo</i>"}, {"initial", "<"}, {"avatar", ""}, {"decorated", false}};
    QQuickItem* chip = load("WatchRoomLeaderChip", {{"leader", leader}, {"marquee", false}});
    ASSERT_TRUE(chip);
    chip->setPosition({16, 110});
    EXPECT_EQ(findItem(chip, "watch-room-leader-name")->property("textFormat").toInt(), int(Qt::PlainText))
        << "a name is never markup";
    EXPECT_EQ(chip->height(), 42);

    QVariantList members;
    for (const char* name : {"ann", "bob", ""})
        members << QVariantMap{{"name", name}, {"initial", memberInitial(QString::fromUtf8(name))}, {"decorated", false}};
    QQuickItem* stack = load("WatchRoomMemberAvatarStack", {{"members", members}, {"extraCount", 4}});
    ASSERT_TRUE(stack);
    stack->setPosition({16, 170});
    EXPECT_EQ(stack->width(), 96);
    EXPECT_EQ(text(findItem(stack, "watch-room-stack-extra")), "+4");
    QQuickItem* lone = load("WatchRoomMemberAvatarStack", {{"members", QVariantList{}}, {"extraCount", 0}});
    ASSERT_TRUE(lone);
    lone->setPosition({140, 170});
    EXPECT_EQ(lone->width(), 36);
    EXPECT_EQ(text(findItem(lone, "watch-room-stack-extra")), "+");

    QQuickItem* switcher = load("WatchRoomEpisodeSwitcher", {{"label", "1 серия"}, {"canPrevious", false}, {"canNext", true}});
    ASSERT_TRUE(switcher);
    switcher->setPosition({16, 220});
    QQuickItem* previous = findItem(switcher, "watch-room-previous-episode");
    EXPECT_FALSE(previous->isEnabled());
    EXPECT_DOUBLE_EQ(previous->opacity(), 0.38);
    EXPECT_FALSE(findItem(switcher, "watch-room-next-episode")->isEnabled()) << "no action: inert";

    QQuickItem* one = load("WatchRoomQualityPicker",
                           {{"currentLabel", "720p"}, {"variants", QVariantList{QVariantMap{{"label", "720p"}, {"auto", false}}}}});
    ASSERT_TRUE(one);
    one->setPosition({16, 280});
    EXPECT_FALSE(one->property("pickable").toBool());
    QQuickItem* none = load("WatchRoomQualityPicker", {{"currentLabel", "Авто"}, {"variants", QVariantList{}}});
    ASSERT_TRUE(none);
    none->setPosition({200, 280});
    EXPECT_FALSE(none->property("pickable").toBool());
    EXPECT_EQ(none->property("entries").toList().size(), 1);
    QQuickItem* loading = load("WatchRoomQualityPicker", {{"currentLabel", "Авто"}, {"loading", true}});
    ASSERT_TRUE(loading);
    loading->setPosition({380, 280});
    EXPECT_EQ(findItem(loading, "watch-room-overlay-button-label")->property("text").toString(), "Качество…");

    for (const auto& [file, icon, y] : std::vector<std::tuple<const char*, const char*, int>>{
             {"WatchRoomOverlayChip", "icon", 340},
             {"WatchRoomOverlayButton", "iconName", 400},
             {"WatchRoomControlPill", "icon", 460}}) {
        QQuickItem* piece = load(file, {{icon, "hd"}, {"label", "720p"}});
        ASSERT_TRUE(piece) << file;
        piece->setPosition({16, double(y)});
    }
    QQuickItem* chevron = load("WatchRoomChevronButton", {{"iconName", "chevron_right"}});
    ASSERT_TRUE(chevron);
    chevron->setPosition({200, 460});
    QQuickItem* inert = load("WatchRoomOverlayButton", {{"iconName", "hd"}, {"label", "Нет"}});
    ASSERT_TRUE(inert);
    inert->setPosition({300, 400});
    EXPECT_FALSE(inert->isEnabled()) << "no action: disabled";
    QQuickItem* row = load("WatchRoomVoiceMenuRow",
                           {{"option", optionRow(0, "Субтитры Стенд · Субтитры", true, true)}, {"selected", true}},
                           QSizeF(340, 62));
    ASSERT_TRUE(row);
    row->setPosition({16, 560});
    spinUntil([] { return false; }, std::chrono::milliseconds(150));
    test::saveViewShot(window, QStringLiteral("watch-room-card"));
    EXPECT_EQ(loader.warnings().join(u'\n'), QString());
}

TEST_F(WatchRoomWidgetViews, TheHiddenChatsVoiceButton) {
    struct Case {
        bool canChat, listening, busy;
        const char* tooltip;
        bool looksEnabled, takesTap;
    } const cases[] = {
        {true, false, false, "Надиктовать сообщение в скрытый чат", true, true},
        {true, true, false, "Остановить и отправить голосом", true, true},
        {false, true, false, "Остановить и отправить голосом", true, true},  // the chat closed while listening
        {false, false, false, "Надиктовать сообщение в скрытый чат", false, false},
        {true, false, true, "Надиктовать сообщение в скрытый чат", true, false},  // busy keeps its look
    };
    for (const Case& c : cases) {
        QQuickItem* button = load("WatchRoomComposerVoiceButton",
                                  {{"canChat", c.canChat}, {"listening", c.listening}, {"busy", c.busy}});
        ASSERT_TRUE(button);
        EXPECT_EQ(button->width(), 48);
        EXPECT_EQ(button->property("tooltipText").toString(), c.tooltip);
        const QColor icon = findItem(button, "watch-room-voice-button-icon")->property("color").value<QColor>();
        EXPECT_NEAR(icon.alphaF(), c.looksEnabled ? 1.0 : 0.38, 0.01) << c.tooltip;
        const QColor disc = findItem(button, "watch-room-voice-button-disc")->property("color").value<QColor>();
        EXPECT_NEAR(disc.alphaF(), c.listening ? 0.22 : 0.62, 0.01);
        QSignalSpy toggles(button, SIGNAL(toggled()));
        QMetaObject::invokeMethod(button, "clicked");
        EXPECT_EQ(toggles.count(), c.takesTap ? 1 : 0) << c.canChat << c.listening << c.busy;
    }
    EXPECT_EQ(loader.warnings().join(u'\n'), QString());
}

}  // namespace
}  // namespace quorvinel
