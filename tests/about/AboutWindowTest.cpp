// The About window as the program starts it: hidden, shown from the main window's header,
// one instance, hidden by its close box; and the program's shut-down.
#include "about/Unit2.h"
#include "app/ProgramWindows.h"
#include "generation/BuildConstants.h"
#include "generator/banner/BannerReference.h"
#include "generator/window/TForm4.h"

#include <QApplication>
#include <QLabel>
#include <QWindow>
#include <QtTest>

#include <memory>

using namespace kelvora;

namespace {

// Stands in for the browser, so these tests need no web engine.
class FakeBanner : public BannerView {
public:
    // The widget belongs to its Qt parent, which deletes it, so this class keeps a bare pointer
    // and frees nothing. The list belongs to the caller and must outlive the banner.
    explicit FakeBanner(QWidget* parent, QList<QUrl>& navigated) : widget_(new QWidget(parent)), navigated_(navigated)
    {}
    QWidget* Widget() override { return widget_; }
    void Navigate(const QUrl& url) override { navigated_ << url; }

private:
    QWidget* widget_;
    QList<QUrl>& navigated_;
};

// A missing label yields a text such as "<no label Label3>", so the comparison fails with the
// label's name in the message instead of following a null pointer.
QString LabelText(const QWidget& window, const char* name)
{
    const auto* label = window.findChild<QLabel*>(QString::fromUtf8(name));
    return label ? label->text() : QStringLiteral("<no label %1>").arg(QString::fromUtf8(name));
}

// Goes through all top-level widgets, hidden ones included, so an About window that was closed but
// still exists counts as 1 and a second instance would make 2.
int AboutWindowCount()
{
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        count += qobject_cast<TForm2*>(widget) != nullptr;
    return count;
}

}  // namespace

// Qt Test runs init before and cleanup after each test function and each data row, so every one of
// them gets a new pair of windows and an empty navigation list.
class AboutWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Must come before the windows are built: the list lives as long as the test object, and
        // the first test expects exactly one address in it.
        navigated_.clear();
        WindowServices services;
        services.makeBanner = [this](QWidget* parent, ErrorReporter&) -> std::unique_ptr<BannerView> {
            return std::make_unique<FakeBanner>(parent, navigated_);
        };
        windows_ = std::make_unique<ProgramWindows>(std::move(services));
        windows_->MainWindow().show();
        // The tests click on and activate this window, which needs it on the screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&windows_->MainWindow()));
    }
    // Also runs after a failed test, so no About window is left over to spoil the next count.
    // Where a test has already reset the pointer, this does nothing.
    void cleanup() { windows_.reset(); }

    void TheProgramStartsWithTheMainWindowAndTheAboutWindowHidden()
    {
        QVERIFY(windows_->MainWindow().isVisible());
        QVERIFY(!windows_->AboutWindow().isVisible());
        QCOMPARE(AboutWindowCount(), 1);
        QCOMPARE(navigated_, QList<QUrl> {QUrl(QString::fromUtf8(build::kBannerPageUrl))});
    }

    void TheAboutWindowLooksAsDesigned()
    {
        const TForm2& about = windows_->AboutWindow();
        QCOMPARE(about.windowTitle(), QStringLiteral("Kelvora Skin Generator - About"));
        QCOMPARE(about.windowType(), Qt::Tool);
        QVERIFY(about.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!about.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!about.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        // Equal minimum and maximum sizes are what keep the user from resizing the window.
        QCOMPARE(about.minimumSize(), QSize(399, 163));
        QCOMPARE(about.maximumSize(), QSize(399, 163));
        QCOMPARE(about.pos(), QPoint(277, 231));
        // pixelSize() is -1 for a font sized in points, so this also checks that the size was set
        // in pixels.
        QCOMPARE(about.font().pixelSize(), 11);
        QCOMPARE(about.font().families().first(), QStringLiteral("Verdana"));

        const QString home = QString::fromUtf8(build::kGeneratorHomeUrl);
        QCOMPARE(LabelText(about, "Label1"), QStringLiteral("Kelvora Skin Generator"));
        QCOMPARE(LabelText(about, "Label2"), QStringLiteral("0.8 RC1"));
        QCOMPARE(LabelText(about, "Label3"), QStringLiteral("Autor: Zespół Kelvora Skin Generator"));
        QCOMPARE(LabelText(about, "Label4"), QStringLiteral("Mail: skin-generator@kelvora.example"));
        QCOMPARE(LabelText(about, "Label5"), QStringLiteral("WwW: ") + home);
        QCOMPARE(LabelText(about, "Label6"),
                 QStringLiteral("Program tworzony, testowany oraz wydawany dzięki zespołowi Kelvora - ") + home);

        const QFont title = about.findChild<QLabel*>(QStringLiteral("Label1"))->font();
        QVERIFY(title.pixelSize() == 27 && title.bold() && title.italic());
        QVERIFY(about.findChild<QLabel*>(QStringLiteral("Label2"))->font().bold());
        QVERIFY(about.findChild<QLabel*>(QStringLiteral("Label6"))->wordWrap());
    }

    // Everything the window shows lies inside it, the credits included, in any font.
    void TheContentsFitTheWindow()
    {
        TForm2& about = windows_->AboutWindow();
        for (const QLabel* label : about.findChildren<QLabel*>()) {
            QVERIFY2(about.rect().contains(label->geometry()), qPrintable(label->objectName()));
            // A wrapping label has no single natural size, so its need is the height its text
            // takes at the width it has. Any other label must have room for its size hint in both
            // directions.
            const QSize needed =
                label->wordWrap() ? QSize(label->width(), label->heightForWidth(label->width())) : label->sizeHint();
            QVERIFY2(needed.width() <= label->width() && needed.height() <= label->height(),
                     qPrintable(label->objectName()
                                + QStringLiteral(" needs %1x%2").arg(needed.width()).arg(needed.height())));
        }
    }

    void AClickInTheHeaderShowsTheAboutWindowInFront_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("the title") << QStringLiteral("headerTitle");
        QTest::newRow("the icon") << QStringLiteral("headerIcon");
    }

    void AClickInTheHeaderShowsTheAboutWindowInFront()
    {
        QFETCH(QString, target);
        ClickHeader(target);
        QVERIFY(windows_->AboutWindow().isVisible());
        // The window system activates windows in its own time, so this is polled rather than
        // checked once.
        QTRY_COMPARE(QApplication::activeWindow(), &windows_->AboutWindow());

        // Again while it is open, after the main window came to the front: the same one, in front.
        windows_->MainWindow().activateWindow();
        // Without waiting for the main window here, the last comparison could pass on the About
        // window's earlier activation.
        QTRY_COMPARE(QApplication::activeWindow(), &windows_->MainWindow());
        ClickHeader(target);
        QTRY_COMPARE(QApplication::activeWindow(), &windows_->AboutWindow());
        QCOMPARE(AboutWindowCount(), 1);
    }

    // A tool window of the main window: the window system keeps it in front of its owner,
    // so a click on the main window does not hide it behind.
    void TheAboutWindowIsAToolWindowOfTheMainWindow()
    {
        // Shown first because a widget has a window handle only once its native window exists.
        ClickHeader(QStringLiteral("headerTitle"));
        TForm2& about = windows_->AboutWindow();
        QCOMPARE(about.parentWidget(), &windows_->MainWindow());
        QVERIFY(about.isWindow());
        QCOMPARE(about.windowType(), Qt::Tool);
        QVERIFY(about.windowHandle());
        QCOMPARE(about.windowHandle()->transientParent(), windows_->MainWindow().windowHandle());
    }

    void TheCloseBoxHidesItAndItShowsAgainUnchanged()
    {
        ClickHeader(QStringLiteral("headerTitle"));
        TForm2* about = &windows_->AboutWindow();
        // Moved away from its starting place of 277, 231, so that a window put back there on
        // reopening would fail the geometry comparison.
        about->move(300, 300);
        const QRect geometry = about->geometry();

        QVERIFY(about->close());
        QVERIFY(!about->isVisible());
        QCOMPARE(AboutWindowCount(), 1);

        ClickHeader(QStringLiteral("headerIcon"));
        QVERIFY(about->isVisible());
        QCOMPARE(about->geometry(), geometry);
        QCOMPARE(LabelText(*about, "Label3"), QStringLiteral("Autor: Zespół Kelvora Skin Generator"));
        QCOMPARE(AboutWindowCount(), 1);
    }

    // Escape closes it, as it closes a dialog, wherever in it the key is pressed.
    void EscapeClosesIt()
    {
        ClickHeader(QStringLiteral("headerTitle"));
        TForm2* about = &windows_->AboutWindow();
        QVERIFY(about->isVisible());
        QTest::keyClick(about, Qt::Key_Escape);
        QVERIFY(!about->isVisible());
        ClickHeader(QStringLiteral("headerIcon"));
        // The second round sends the key to a child widget instead of the window itself, so Escape
        // has to work from there too.
        QWidget* inside = about->findChildren<QWidget*>().constFirst();
        QTest::keyClick(inside, Qt::Key_Escape);
        QVERIFY(!about->isVisible());
    }

    void ClosingTheMainWindowEndsTheProgramWhileTheAboutWindowIsOpen()
    {
        ClickHeader(QStringLiteral("headerTitle"));
        // Queued so that the close happens inside exec(); a quit requested before the event loop
        // runs would be lost.
        QTimer::singleShot(0, &windows_->MainWindow(), &QWidget::close);
        QTimer giveUp;
        giveUp.setSingleShot(true);
        // Turns a program that does not end into a failure: after 10 seconds exec() returns 1
        // instead of 0.
        QObject::connect(&giveUp, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
        giveUp.start(10000);
        QCOMPARE(QApplication::exec(), 0);
    }

    void TheShutDownReleasesTheBannerReferences()
    {
        // Both references are filled by hand because FakeBanner never sets them, and empty ones
        // would pass the checks below without any release.
        BannerDocument = BannerReference(1, QStringLiteral("document"));
        BannerBody = BannerReference(2, QStringLiteral("body"));
        windows_.reset();
        QVERIFY(BannerBody.IsEmpty());
        QVERIFY(BannerDocument.IsEmpty());
    }

private:
    // Clicks the centre of the named widget. If it is not found, the failure is recorded but only
    // this helper returns; the calling test goes on to its next line.
    void ClickHeader(const QString& name)
    {
        auto* target = windows_->MainWindow().findChild<QWidget*>(name);
        QVERIFY2(target, qPrintable(name));
        QTest::mouseClick(target, Qt::LeftButton);
    }

    // Declared before windows_ and so destroyed after it, since the banner inside the windows
    // holds a reference to this list.
    QList<QUrl> navigated_;
    std::unique_ptr<ProgramWindows> windows_;
};

QTEST_MAIN(AboutWindowTest)
#include "AboutWindowTest.moc"
