#include "core/decorations/prize_asset_icon.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

TEST(PrizeAssetIconPath, AmountsKindsAndDecorations) {
    struct Case {
        bool decoration;
        const char* key;
        const char* type;
        qint64 value;
        qint64 amount;
        const char* icon;  // "" for none
    };
    const Case cases[] = {
        {false, "", "bonus_spins", 3, 0, "spin_scroll_triple"},
        {false, "spins_25", "spins", 1, 0, "spin_scroll_legendary"},  // the key's number wins over the value
        {false, "", "xp", 1000, 0, "xp_potion_jackpot"},
        {false, "", "xp", 999, 0, "xp_potion_large"},
        {false, "", "XP ", 100, 0, "xp_potion_large"},
        {false, "", "xp", 99, 0, "xp_potion_medium"},
        {false, "", "xp", 50, 0, "xp_potion_medium"},
        {false, "", "xp", 49, 0, "xp_potion_small"},
        {false, "xp_10", "bonus", 500, 0, "xp_potion_small"},         // an xp key
        {false, "", "daily_experience", 0, 120, "xp_potion_large"},  // the given amount first
        {false, "", "spin", 0, 0, "spin_scroll_single"},
        {false, "", "spins", 4, 0, "spin_scroll_five"},
        {false, "", "spins", 24, 0, "spin_scroll_five"},
        {false, "extra_roll", "bonus", 2, 0, "spin_scroll_triple"},
        {false, "spin_0", "spins", 9, 0, "spin_scroll_five"},  // a 0 at the key's end falls to the value
        {false, "", "coins", 100, 0, ""},
        {true, "", "xp", 100, 0, ""},
        {false, "xp_5", "profile_frame", 5, 0, ""},
        {false, "", "frame", 5, 0, ""},
        {false, "spin_1", "Header", 5, 0, ""},
    };
    for (const Case& c : cases) {
        const std::optional<QString> icon = prizeAssetIconPath(c.decoration, QString::fromUtf8(c.key),
                                                               QString::fromUtf8(c.type), c.value, c.amount);
        const QString expected = *c.icon ? QStringLiteral("assets/daily_carousel/prize_icons/%1.webp").arg(c.icon)
                                         : QString();
        EXPECT_EQ(icon.value_or(QString()), expected) << c.type << " " << c.key << " " << c.value;
        EXPECT_EQ(icon.has_value(), *c.icon != 0);
    }
}

}  // namespace
}  // namespace quorvinel
