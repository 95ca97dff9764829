#pragma once

// The description a title page shows: the site's HTML as plain text, without
// a leading copy of the title, and a long single block cut into two or three
// paragraphs of similar length at sentence ends (by word counts when no
// sentence end fits). Pure; called on every build.

#include <QString>
#include <QStringList>

namespace quorvinel {

QString formatAnimeDescription(const QString& description, const QString& title);

QString stripLeadingTitle(const QString& text, const QString& title);
QString splitDescriptionParagraphs(const QString& text);
QStringList descriptionSentences(const QString& text);
int countDescriptionWords(const QString& text);
// `wordsThrough[i]`: the words of sentences 0 … i. Among breaks j = 1 … last
// with at least `minSize` words before and `minRest` after, the one whose
// words before are closest to `target` (the smaller j on a tie); −1 when none.
int chooseFirstParagraphBreak(const QList<int>& wordsThrough, int last, int minSize, int minRest, double target);
// After the first break b: j = b+1 … count−1 with `minSize` words since b and
// after j.
int chooseSecondParagraphBreak(const QList<int>& wordsThrough, int firstBreak, int minSize, double target);
QString joinDescriptionSentences(const QStringList& sentences, int from, int to);
QString splitDescriptionByWords(const QString& text, int parts);

}  // namespace quorvinel
