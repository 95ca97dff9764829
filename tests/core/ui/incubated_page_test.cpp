#include "core/ui/incubated_page.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlIncubationController>
#include <QQmlProperty>
#include <QQuickItem>
#include <QTemporaryDir>

#include <memory>

namespace quorvinel {
namespace {

// A page of many objects over a stack whose window hands out incubation
// slices only when the test says.
class IncubatedPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        loader_.engine().setIncubationController(&controller_);
        QString rows;
        for (int i = 0; i < 120; ++i) rows += QStringLiteral("    Rectangle { width: parent.width / 2; height: 2 }\n");
        pageUrl_ = write("Page.qml", "import QtQuick\nItem {\n  required property string name\n"
                                     "  readonly property real seenWidth: width\n  Column {\n" +
                                         rows.toUtf8() + "  }\n}\n");
        stackUrl_ = write("Stack.qml", "import QtQuick\nimport QtQuick.Controls\n"
                                                 "StackView { id: stack; width: 300; height: 200\n"
                                                 "  initialItem: Item { objectName: \"root\" }\n"
                                                 "  function popNow() { stack.pop(null, StackView.Immediate) } }\n");
        stack_ = qobject_cast<QQuickItem*>(loader_.load(stackUrl_));
        ASSERT_TRUE(stack_);
    }
    QUrl write(const QString& name, const QByteArray& text) {
        QFile file(dir_.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return QUrl::fromLocalFile(file.fileName());
    }
    int depth() const { return QQmlProperty::read(stack_, QStringLiteral("depth")).toInt(); }
    QObject* current() const { return QQmlProperty::read(stack_, QStringLiteral("currentItem")).value<QObject*>(); }
    // Slices until the task ends; how many it took.
    int incubateUntilDone(const Task<QObject*>& task) {
        int slices = 0;
        while (!task.isReady() && slices < 10000) {
            if (controller_.incubatingObjectCount() > 0) {
                controller_.incubateFor(0);
                ++slices;
            } else {
                QCoreApplication::processEvents();
            }
        }
        return slices;
    }

    QTemporaryDir dir_;
    QQmlIncubationController controller_;
    test::QmlTestLoader loader_;
    QPointer<QQuickItem> stack_;
    QUrl pageUrl_;
    QUrl stackUrl_;
};

TEST_F(IncubatedPageTest, BuildsThePageOverSlicesThenPushesItWholeAndLetsItGoWhenRemoved) {
    Task<QObject*> pushed = pushIncubatedPage(stack_, pageUrl_, {{QStringLiteral("name"), QStringLiteral("first")}});
    EXPECT_EQ(depth(), 1) << "nothing is pushed in the call";
    const int slices = incubateUntilDone(pushed);
    ASSERT_TRUE(pushed.isReady());
    QPointer<QObject> page = pushed.result();
    ASSERT_TRUE(page);
    EXPECT_GT(slices, 1) << "the page is made over several slices, not in one";
    EXPECT_EQ(depth(), 2);
    EXPECT_EQ(current(), page.data());
    EXPECT_EQ(page->property("name").toString(), u"first");
    auto* item = qobject_cast<QQuickItem*>(page.data());
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->isVisible());
    EXPECT_EQ(item->parentItem(), stack_.data());
    EXPECT_EQ(page->property("seenWidth").toDouble(), 300) << "sized like the stack while it was made";
    stack_->setWidth(420);
    EXPECT_EQ(item->width(), 420) << "and still sized by the stack";

    QMetaObject::invokeMethod(stack_, "popNow");
    EXPECT_EQ(depth(), 1);
    ASSERT_TRUE(test::spinUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return page.isNull();
    })) << "a removed page goes, as one the stack made itself";
    EXPECT_TRUE(loader_.warnings().isEmpty()) << loader_.warnings().join(QLatin1Char('\n')).toStdString();
}

// What cannot be pushed leaves the stack as it was and answers null.
TEST_F(IncubatedPageTest, PushesNothingForAPageThatDoesNotBuildOrAStackThatWent) {
    struct Case {
        const char* what;
        QUrl source;
        QVariantMap properties;
        bool dropStack;
    };
    const QUrl broken = write("Broken.qml", "import QtQuick\nItem { width: }\n");
    const QVariantMap named{{QStringLiteral("name"), QStringLiteral("x")}};
    const Case cases[] = {
        {"a file that does not compile", broken, named, false},
        {"a required property not given", pageUrl_, {}, false},
        {"the stack went while the page was made", pageUrl_, named, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A stack of the test's own where it is to go.
        std::unique_ptr<QObject> own;
        QPointer<QQuickItem> stack = stack_;
        if (c.dropStack) {
            QQmlComponent component(&loader_.engine(), stackUrl_);
            own.reset(component.create());
            stack = qobject_cast<QQuickItem*>(own.get());
            ASSERT_TRUE(stack);
        }
        Task<QObject*> pushed = pushIncubatedPage(stack, c.source, c.properties);
        if (c.dropStack) {
            ASSERT_TRUE(test::spinUntil([&] { return controller_.incubatingObjectCount() > 0 || pushed.isReady(); }));
            controller_.incubateFor(0);
            own.reset();
        }
        incubateUntilDone(pushed);
        ASSERT_TRUE(pushed.isReady());
        EXPECT_EQ(pushed.result(), nullptr);
    }
    EXPECT_EQ(depth(), 1);
}

// A tree incubated where the engine's controller hands out no slices of its
// own (a window between slow frames): the pump makes it whole from the
// event loop alone while it runs, and rests once nothing incubates.
TEST_F(IncubatedPageTest, ThePumpMakesAnIncubatingTreeWholeFromTheEventLoopWhileItRuns) {
    QQmlComponent hostComponent(&loader_.engine());
    hostComponent.setData("import QtQuick\nimport Quorvinel.Core.Ui\n"
                          "Item {\n  id: host\n  property var incubator: null\n"
                          "  function status() { return host.incubator ? host.incubator.status : -1 }\n"
                          "  IncubationPump { id: pump; objectName: \"pump\"; slice: 1 }\n"
                          "  Component { id: tree\n    Column { Repeater { model: 400; Rectangle { width: 2; height: 2 } } } }\n"
                          "  function start() { host.incubator = tree.incubateObject(host, {}, Qt.Asynchronous) }\n"
                          "  function startAgain() { host.incubator.object.destroy(); host.start() }\n}\n",
                          QUrl(QStringLiteral("qrc:/test/PumpHost.qml")));
    std::unique_ptr<QObject> host(hostComponent.create());
    ASSERT_TRUE(host) << hostComponent.errorString().toStdString();
    auto* pump = host->findChild<QObject*>(QStringLiteral("pump"));
    ASSERT_TRUE(pump);
    // The incubator's status is read afresh: it notifies no binding.
    const auto status = [&] {
        QVariant now;
        QMetaObject::invokeMethod(host.get(), "status", Q_RETURN_ARG(QVariant, now));
        return now.toInt();
    };
    const auto turns = [](int count) {
        for (int i = 0; i < count; ++i) QCoreApplication::processEvents();
    };

    QMetaObject::invokeMethod(host.get(), "start");
    turns(50);
    EXPECT_EQ(status(), int(QQmlComponent::Loading)) << "nothing makes it while the pump stands";

    pump->setProperty("running", true);
    int made = 0;
    while (status() == int(QQmlComponent::Loading) && made < 100000) {
        QCoreApplication::processEvents();
        ++made;
    }
    EXPECT_EQ(status(), int(QQmlComponent::Ready)) << "the pump did not make it whole";
    EXPECT_GT(made, 1) << "a slice of a millisecond each turn cannot make 400 items at once";
    turns(3);
    EXPECT_FALSE(pump->property("pumping").toBool()) << "it keeps turning with nothing to make";
    EXPECT_EQ(controller_.incubatingObjectCount(), 0);
    EXPECT_EQ(loader_.engine().incubationController(), &controller_) << "the engine's controller was not handed back";

    // Stopped, it leaves a later tree to the controller.
    pump->setProperty("running", false);
    QMetaObject::invokeMethod(host.get(), "startAgain");
    turns(50);
    EXPECT_EQ(status(), int(QQmlComponent::Loading));
    pump->setProperty("running", true);
    EXPECT_TRUE(test::spinUntil([&] { return status() == int(QQmlComponent::Ready); }));
    EXPECT_TRUE(loader_.warnings().isEmpty()) << loader_.warnings().join(QLatin1Char('\n')).toStdString();
}

// A window's controller: it hands out slices from its own timer, and a
// slice is asked of it through its incubate() slot.
class TimedController : public QObject, public QQmlIncubationController {
    Q_OBJECT
public:
    int asked = 0;
public slots:
    void incubate() {
        ++asked;
        if (incubatingObjectCount() > 0) incubateFor(1);
    }
};

// While pumps run their slices are the engine's only ones; the engine's own
// controller comes back once the last rests, and a tree left half made goes
// on under it.
TEST_F(IncubatedPageTest, PumpsSetTheEnginesControllerAsideWhileTheyRunAndHandItBack) {
    QQmlComponent hostComponent(&loader_.engine());
    hostComponent.setData("import QtQuick\nimport Quorvinel.Core.Ui\n"
                          "Item {\n  id: host\n  property var incubator: null\n"
                          "  function status() { return host.incubator ? host.incubator.status : -1 }\n"
                          "  IncubationPump { objectName: \"first\"; slice: 1 }\n"
                          "  IncubationPump { objectName: \"second\"; slice: 1 }\n"
                          "  Component { id: tree\n    Column { Repeater { model: 2000; Rectangle { width: 2; height: 2 } } } }\n"
                          "  function start() { host.incubator = tree.incubateObject(host, {}, Qt.Asynchronous) }\n}\n",
                          QUrl(QStringLiteral("qrc:/test/TwoPumps.qml")));
    TimedController window;
    loader_.engine().setIncubationController(&window);
    std::unique_ptr<QObject> host(hostComponent.create());
    ASSERT_TRUE(host) << hostComponent.errorString().toStdString();
    auto* first = host->findChild<QObject*>(QStringLiteral("first"));
    auto* second = host->findChild<QObject*>(QStringLiteral("second"));
    ASSERT_TRUE(first && second);
    const auto status = [&] {
        QVariant now;
        QMetaObject::invokeMethod(host.get(), "status", Q_RETURN_ARG(QVariant, now));
        return now.toInt();
    };
    QQmlEngine& engine = loader_.engine();

    QMetaObject::invokeMethod(host.get(), "start");
    first->setProperty("running", true);
    second->setProperty("running", true);
    QCoreApplication::processEvents();
    ASSERT_EQ(status(), int(QQmlComponent::Loading)) << "a slice of a millisecond made 2000 items";
    EXPECT_NE(engine.incubationController(), &window) << "the window's controller still hands out slices";
    EXPECT_EQ(window.incubatingObjectCount(), 0);

    first->setProperty("running", false);
    EXPECT_NE(engine.incubationController(), &window) << "handed back while a pump still runs";
    QCoreApplication::processEvents();
    ASSERT_EQ(status(), int(QQmlComponent::Loading));

    window.asked = 0;
    second->setProperty("running", false);
    EXPECT_EQ(engine.incubationController(), &window) << "not handed back once the last pump rested";
    EXPECT_GT(window.incubatingObjectCount(), 0);
    EXPECT_TRUE(test::spinUntil([&] { return window.asked > 0; })) << "the half-made tree waits for a count change";
    while (status() == int(QQmlComponent::Loading) && window.incubatingObjectCount() > 0) window.incubate();
    EXPECT_EQ(status(), int(QQmlComponent::Ready));

    // A pump going while it runs hands the controller back too.
    QMetaObject::invokeMethod(host.get(), "start");
    first->setProperty("running", true);
    QCoreApplication::processEvents();
    EXPECT_NE(engine.incubationController(), &window);
    host.reset();
    EXPECT_EQ(engine.incubationController(), &window);
    loader_.engine().setIncubationController(&controller_);
    EXPECT_TRUE(loader_.warnings().isEmpty()) << loader_.warnings().join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace quorvinel

#include "incubated_page_test.moc"
