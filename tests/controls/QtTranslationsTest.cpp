// Qt's own dialogs in Polish once Qt's translations are loaded, as the program does at start.
#include "generator/controls/QtTranslations.h"
#include "generator/controls/TFolderBrowse.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using kelvora::LoadQtTranslations;
using kelvora::TFolderBrowse;

namespace {

// Collects the captions of the push buttons below the dialog at whatever depth, because
// findChildren searches the whole child tree. The order is that of the tree, so a caller looks a
// text up with contains or expects a single button.
QStringList ButtonTexts(const QWidget& dialog)
{
    QStringList texts;
    for (const QPushButton* button : dialog.findChildren<QPushButton*>())
        texts << button->text();
    return texts;
}

}  // namespace

class QtTranslationsTest : public QObject {
    Q_OBJECT

private slots:
    // If this check fails, QtTest runs none of the tests below.
    void initTestCase() { QVERIFY(LoadQtTranslations()); }

    void colourDialogSpeaksPolish()
    {
        QColorDialog dialog;
        // A native dialog would have no Qt push buttons to read.
        dialog.setOptions(QColorDialog::DontUseNativeDialog);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Wybierz kolor"));
        const QStringList buttons = ButtonTexts(dialog);
        QVERIFY2(buttons.contains(QStringLiteral("Anuluj")), qPrintable(buttons.join(u'|')));
        // The ampersand marks the shortcut letter and is part of what text() returns.
        QVERIFY2(buttons.contains(QString::fromUtf8("&Dodaj do własnych kolorów")), qPrintable(buttons.join(u'|')));
    }

    void folderPickerSpeaksPolish()
    {
        const auto dialog = TFolderBrowse::MakeDialog(nullptr, QString(), QString());
        QCOMPARE(dialog->windowTitle(), QString::fromUtf8("Znajdź katalog"));
        // buttonBox and lookInLabel are object names inside Qt's own dialog; findChild gives null
        // when a name is absent.
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        QVERIFY(buttons);
        QCOMPARE(buttons->button(QDialogButtonBox::Open)->text(), QStringLiteral("&Wybierz"));
        QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Anuluj"));
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("lookInLabel"))->text(), QStringLiteral("Szukaj w:"));
    }

    // "OK" is the same word in Polish; the box takes it from the translation all the same.
    void errorBoxButtonComesFromTheTranslation()
    {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("t"), QStringLiteral("x"), QMessageBox::Ok);
        QCOMPARE(ButtonTexts(box), QStringList {QStringLiteral("OK")});
        // translate returns the source text when it finds nothing, so a missing translation would
        // show as Cancel. OK alone could not show that.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Anuluj"));
    }
};

QTEST_MAIN(QtTranslationsTest)
#include "QtTranslationsTest.moc"
