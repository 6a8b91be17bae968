#include "generator/controls/ProgramTitle.h"

namespace kelvora {

QLabel* MakeProgramTitle(QWidget* parent)
{
    auto* title = new QLabel(QStringLiteral("Kelvora Skin Generator"), parent);
    QFont font;
    // Where Verdana is missing, the condensed DejaVu keeps the title clear of the banner.
    font.setFamilies(
        {QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(27);
    font.setBold(true);
    font.setItalic(true);
    title->setFont(font);
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));  // the toolkit's gray
    title->setPalette(palette);
    title->setAttribute(Qt::WA_TranslucentBackground);
    return title;
}

}  // namespace kelvora
