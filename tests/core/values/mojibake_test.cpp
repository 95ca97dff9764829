#include "core/values/mojibake.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

const QString kRussian = QString::fromUtf16(u"Привет, мир! Ёлка — «ура»");

// The UTF-8 bytes of a text read as Latin-1.
QString readAsLatin1(const QString& text) { return QString::fromLatin1(text.toUtf8()); }

TEST(MojibakeTest, RepairsUtf8ReadAsLatin1) {
    const QString broken = readAsLatin1(kRussian);
    ASSERT_TRUE(broken.contains(QChar(0xD0)));
    EXPECT_EQ(repairMojibake(broken), kRussian);
    EXPECT_EQ(repairMojibake(QStringLiteral("  ") + broken + QStringLiteral("\n")), kRussian) << "attempts work on the trimmed text";
}

TEST(MojibakeTest, LeavesCorrectTextsAlone) {
    const QString thanks = QString::fromUtf16(u"Спасибо, Саша");
    EXPECT_EQ(repairMojibake(thanks), thanks);
    EXPECT_EQ(repairMojibake(kRussian), kRussian);
    // "Ð" with a character beyond Latin-1 and neither "Р" nor "С".
    const QString mixed = QString::fromUtf16(u"Ð\u0098 €");
    EXPECT_EQ(repairMojibake(mixed), mixed);
    for (const QString& same : {QString(), QStringLiteral("   "), QStringLiteral("  plain text  ")}) {
        EXPECT_EQ(repairMojibake(same), same);
    }
}

TEST(MojibakeTest, Windows1251AttemptRepairsLatin1TextWithAStrayCyrillicLetter) {
    // The real "С" makes the Latin-1 attempt fail; the Windows-1251 attempt
    // maps the Latin-1 characters to themselves and loses the stray letter.
    const QString broken = readAsLatin1(kRussian) + QString::fromUtf16(u" С");
    EXPECT_EQ(repairMojibake(broken), kRussian + QString::fromUtf16(u" \uFFFD"));
}

TEST(MojibakeTest, TiesKeepTheEarlierText) {
    // "Р°Р±" re-decodes to "аб": two Cyrillic letters either way.
    const QString tie = QString::fromUtf16(u"Р°Р±");
    EXPECT_EQ(repairMojibake(tie), tie);
    // A lone "Ð" decodes to a replacement character: zero against zero.
    EXPECT_EQ(repairMojibake(QString::fromUtf16(u" Ð ")), QString::fromUtf16(u" Ð "));
}

TEST(MojibakeTest, CountsCyrillicCodePoints) {
    EXPECT_EQ(countCyrillicLetters(u"abc"), 0);
    EXPECT_EQ(countCyrillicLetters(u"Ёж\u0500\u052F\u0530"), 4);
    EXPECT_EQ(countCyrillicLetters(u"\U0001F600ж"), 1);
}

}  // namespace
}  // namespace quorvinel
