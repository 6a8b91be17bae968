// Every control a person can reach with Tab has a name a screen reader says, and no two
// controls of one page share one; a setting's field is named group › label, its pick button
// after it, its hint its description. Read through Qt's accessibility interfaces, which a
// screen reader's bridge passes on.
#include "WindowFixture.h"
#include "generator/controls/NumberField.h"
#include "generator/pages/SettingsLayouts.h"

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

    // Tab goes through a page as it reads: on a settings page group by group, each group's
    // fields in the order of its layout table; on "Generowanie Skina" down the left column,
    // then down the right one.
    void tabGoesInReadingOrder()
    {
        WindowUnderTest ui;
        QTabWidget* pages = ui.Pages();
        for (int index = 0; index < 6; ++index) {
            pages->setCurrentIndex(index);
            QWidget* page = pages->widget(index);
            QStringList expected;
            if (index < 5) {
                for (const GroupPlace& group : SettingsLayoutOf(static_cast<SettingPage>(index)).groups) {
                    for (const FieldPlace& field : group.fields) {
                        if (!InfoOf(field.id).fixed)
                            expected << QString::fromUtf8(InfoOf(field.id).name.data());
                    }
                }
            } else {
                expected = {QStringLiteral("SkinName"),     QStringLiteral("SiteName"),
                            QStringLiteral("start"),        QStringLiteral("keepHandEdits"),
                            QStringLiteral("progress"),     QStringLiteral("saveSettings"),
                            QStringLiteral("loadSettings"), QStringLiteral("presets"),
                            QStringLiteral("designFromColour"), QStringLiteral("copyDesignCode"),
                            QStringLiteral("pasteDesignCode")};
            }
            // What Tab reaches, named as the setting or command it stands for; pick buttons
            // and the samples aside.
            const auto nameOf = [](QWidget* control) {
                QWidget* field = qobject_cast<NumberField*>(control->parentWidget()) ? control->parentWidget() : control;
                return field->objectName();
            };
            QStringList tabbed;
            QWidget* control = page->findChild<QWidget*>(expected.front());
            if (auto* number = qobject_cast<NumberField*>(control))
                control = number->Edit();
            for (int step = 0; step < 200 && tabbed.size() < expected.size(); ++step) {
                const QString name = nameOf(control);
                if (page->isAncestorOf(control) && control->isVisible() && control->isEnabled()
                    && (control->focusPolicy() & Qt::TabFocus) && !name.startsWith(QStringLiteral("pick_"))
                    && !name.startsWith(QStringLiteral("sample")))
                    tabbed << name;
                control = control->nextInFocusChain();
            }
            QCOMPARE(tabbed, expected);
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
