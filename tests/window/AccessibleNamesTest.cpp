// Every control a person can reach with Tab has a name a screen reader says, and no two
// controls of one page share one; a setting's field is named group › label, its pick button
// after it, its hint its description. Read through Qt's accessibility interfaces, which a
// screen reader's bridge passes on.
#include "WindowFixture.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QLineEdit>
#include <QPushButton>

using namespace kelvora;
using kelvora::testing::WindowUnderTest;

namespace {

QString NameOf(QWidget* control)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    return accessible ? accessible->text(QAccessible::Name).trimmed() : QString();
}

// The controls Tab reaches on what is in front now.
QList<QWidget*> Reachable(QWidget* page)
{
    QList<QWidget*> reachable;
    for (QWidget* control : page->findChildren<QWidget*>()) {
        if ((control->focusPolicy() & Qt::TabFocus) && control->isEnabled() && control->isVisible())
            reachable << control;
    }
    return reachable;
}

}  // namespace

class AccessibleNamesTest : public QObject {
    Q_OBJECT

private slots:
    void everyReachableControlHasANameOfItsOwn()
    {
        WindowUnderTest ui;
        QTabWidget* pages = ui.Pages();
        for (int index = 0; index < pages->count(); ++index) {
            pages->setCurrentIndex(index);
            QWidget* page = pages->widget(index);
            // The inner pages of "Wygenerowano" one after the other.
            auto* inner = page->findChild<QTabWidget*>();
            const int innerCount = inner ? inner->count() : 1;
            QMap<QString, QString> named;  // name: the control that has it
            for (int innerIndex = 0; innerIndex < innerCount; ++innerIndex) {
                if (inner)
                    inner->setCurrentIndex(innerIndex);
                for (QWidget* control : Reachable(page)) {
                    const QString where = pages->tabText(index) + QStringLiteral(": ") + control->objectName()
                        + QStringLiteral(" (") + QString::fromUtf8(control->metaObject()->className())
                        + QStringLiteral(")");
                    const QString name = NameOf(control);
                    QVERIFY2(!name.isEmpty(), qPrintable(where + QStringLiteral(" has no name")));
                    QVERIFY2(!named.contains(name) || named.value(name) == where,
                             qPrintable(where + QStringLiteral(" and ") + named.value(name) + QStringLiteral(" are both „")
                                        + name + QStringLiteral("”")));
                    named.insert(name, where);
                }
            }
        }
    }

    void aFieldIsNamedByItsGroupAndLabelAndItsButtonAfterIt()
    {
        WindowUnderTest ui;
        QCOMPARE(NameOf(ui.Field("LeftBlockTitleBg")), QStringLiteral("Wygląd bloków - lewe › Tło nagłówka"));
        QCOMPARE(NameOf(ui.Find(QStringLiteral("pick_LeftBlockTitleBg"))),
                 QStringLiteral("Zmień kolor: Wygląd bloków - lewe › Tło nagłówka"));
        QCOMPARE(NameOf(ui.Find(QStringLiteral("TopWidthPercent"))), QStringLiteral("Szerokość TOPu: w procentach"));
        // The hint at length is the description.
        QAccessibleInterface* today = QAccessible::queryAccessibleInterface(ui.Field("CalendarTodayBg"));
        QCOMPARE(today->text(QAccessible::Description), QStringLiteral("Tu zmień kolor tła aktualnej daty!"));
    }
};

QTEST_MAIN(AccessibleNamesTest)
#include "AccessibleNamesTest.moc"
