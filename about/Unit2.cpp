/*
 * Builds a fixed-size window out of labels placed at pixel coordinates, with no layout to move
 * them. The constructor sets up the frame first, so the labels added afterwards inherit its font,
 * then fills the window from top to bottom. Closing only hides the widget, because it is not set
 * to delete itself on close, so ShowAbout can bring the same one back.
 */
#include "about/Unit2.h"

#include "generation/BuildConstants.h"
#include "generator/controls/Fonts.h"
#include "generator/controls/ProgramIcon.h"
#include "generator/controls/ProgramTitle.h"

#include <QIcon>
#include <QKeyEvent>
#include <QLabel>

namespace kelvora {
namespace {

constexpr int kClientWidth = 399;
constexpr int kClientHeight = 163;
constexpr int kMargin = 8;

// The parent owns the label and deletes it, so callers use the returned pointer only to adjust it.
QLabel* AddLabel(QWidget* parent, const QString& name, const QString& text, const QRect& geometry)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    return label;
}

}  // namespace

TForm2::TForm2(QWidget* parent) : QWidget(parent)
{
    SetUpFrame();
    AddIconAndTitle();
    AddRows();
    AddCredits();
}

// show() changes nothing on a window already visible; raise() and activateWindow() then bring it
// forward and ask for the keyboard.
void TForm2::ShowAbout()
{
    show();
    raise();
    activateWindow();
}

void TForm2::keyPressEvent(QKeyEvent* event)
{
    // Escape held with a modifier such as Shift goes to the base class like any other key.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TForm2::SetUpFrame()
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Kelvora Skin Generator - About"));
    // A tool window's narrow title bar with nothing but the close box.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // This is the area inside the window frame, so the label coordinates can count on all 399 by
    // 163 pixels.
    setFixedSize(kClientWidth, kClientHeight);
    move(277, 231);
    setFont(VerdanaFont(11));
    setWindowIcon(QIcon(ProgramIconPixmap()));
    // Closing the main window ends the program even while this window is open.
    setAttribute(Qt::WA_QuitOnClose, false);
}

void TForm2::AddIconAndTitle()
{
    auto* icon = AddLabel(this, QStringLiteral("Image1"), QString(), QRect(4, 6, 32, 32));
    icon->setPixmap(ProgramIconPixmap());

    QLabel* title = MakeProgramTitle(this);
    title->setObjectName(QStringLiteral("Label1"));
    // Starts 4 pixels right of the icon, reaches the right edge (40 + 359 = 399) and ends at y 40,
    // where the version begins.
    title->setGeometry(40, 4, kClientWidth - 40, 36);

    auto* version = AddLabel(this, QStringLiteral("Label2"), QString::fromUtf8(build::kVersion),
                             QRect(kMargin, 40, kClientWidth - 2 * kMargin, 15));
    QFont versionFont = VerdanaFont(11);
    versionFont.setBold(true);
    version->setFont(versionFont);
    version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void TForm2::AddRows()
{
    // The three rows are 17 pixels apart and 16 high, which leaves one pixel between them; the
    // last ends at 108.
    const int width = kClientWidth - 2 * kMargin;
    AddLabel(this, QStringLiteral("Label3"), QStringLiteral("Autor: ") + QString::fromUtf8(about::kAuthor),
             QRect(kMargin, 58, width, 16));
    AddLabel(this, QStringLiteral("Label4"), QStringLiteral("Mail: ") + QString::fromUtf8(about::kMail),
             QRect(kMargin, 75, width, 16));
    AddLabel(this, QStringLiteral("Label5"), QStringLiteral("WwW: ") + QString::fromUtf8(build::kGeneratorHomeUrl),
             QRect(kMargin, 92, width, 16));
}

void TForm2::AddCredits()
{
    auto* credits =
        AddLabel(this, QStringLiteral("Label6"),
                 QStringLiteral("Program tworzony, testowany oraz wydawany dzięki ") + QString::fromUtf8(about::kMakers)
                     + QStringLiteral(" - ") + QString::fromUtf8(build::kGeneratorHomeUrl),
                 QRect(kMargin, 116, kClientWidth - 2 * kMargin, kClientHeight - 116 - 4));
    // The text may wrap within the 43 pixels left (163 - 116 - 4); anything taller is cut off.
    credits->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    credits->setWordWrap(true);
}

}  // namespace kelvora
