#include "quick_test_window.h"

#include <QQmlComponent>

namespace quorvinel {
namespace {

// A list's first rows, each made with its body still to build, then per
// row: 'b' its body built, 'g' the row gone (scrolled out or removed while
// its body was made), 'm' still in making.
struct GateCase {
    const char* name;
    const char* rows;
    bool shown;
};

class FirstRowsGateTest : public ::testing::TestWithParam<GateCase> {};

TEST_P(FirstRowsGateTest, ShowsOnceNoRowIsLeftInMaking) {
    test::QmlTestLoader loader;
    loader.engine().addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&loader.engine());
    component.setData("import Quorvinel.Core.Ui\nFirstRowsGate {}", QUrl(QStringLiteral("qrc:/test/Gate.qml")));
    std::unique_ptr<QObject> gate(component.create());
    ASSERT_TRUE(gate) << component.errorString().toStdString();

    const QByteArray rows(GetParam().rows);
    for (int i = 0; i < rows.size(); ++i) ASSERT_TRUE(QMetaObject::invokeMethod(gate.get(), "rowMade", Q_ARG(bool, false)));
    EXPECT_FALSE(gate->property("shown").toBool());
    for (char row : rows) {
        if (row == 'b') ASSERT_TRUE(QMetaObject::invokeMethod(gate.get(), "bodyBuilt"));
        if (row == 'g') ASSERT_TRUE(QMetaObject::invokeMethod(gate.get(), "rowGone"));
    }
    EXPECT_EQ(gate->property("shown").toBool(), GetParam().shown);
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FirstRowsGateTest,
    ::testing::Values(GateCase{"AllBuilt", "bbb", true},
                      // The last row in making went: the others stand, and
                      // nothing else would show them.
                      GateCase{"LastGoneAfterTheOthersBuilt", "bbg", true},
                      GateCase{"OneGoneAmongBuilt", "bgb", true},
                      GateCase{"OneStillInMaking", "bmg", false}),
    [](const ::testing::TestParamInfo<GateCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvinel
