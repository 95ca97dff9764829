// A loader made while another lives (a probe's loader inside a view
// fixture's) hands the messages back to the outer one when it goes, and the
// last one puts back the handler that was there before.

#include "support/qml_test_loader.h"

#include <gtest/gtest.h>

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(qmlTestCategory, "qml.nesting")

QStringList* passedOn = nullptr;

void recordPassedOn(QtMsgType, const QMessageLogContext&, const QString& message) {
    if (passedOn) passedOn->append(message);
}

TEST(QmlTestLoaderNesting, MessagesGoToTheNewestAndTheOldHandlerComesBack) {
    QStringList seen;
    passedOn = &seen;
    const QtMessageHandler original = qInstallMessageHandler(recordPassedOn);
    {
        quorvinel::test::QmlTestLoader outer;
        {
            quorvinel::test::QmlTestLoader inner;
            qCWarning(qmlTestCategory) << "inner";
            EXPECT_EQ(inner.warnings(), QStringList{"inner"});
        }
        qCWarning(qmlTestCategory) << "outer";
        EXPECT_EQ(outer.warnings(), QStringList{"outer"});
    }
    qCWarning(qmlTestCategory) << "after";
    const QtMessageHandler left = qInstallMessageHandler(original);
    passedOn = nullptr;
    EXPECT_EQ(left, &recordPassedOn);
    EXPECT_EQ(seen, (QStringList{"inner", "outer", "after"}));
}

}  // namespace
