/*
 * Builds the title as a plain label; a parent that is not null owns and deletes it.
 */
#include "generator/controls/ProgramTitle.h"

#include "generation/BuildConstants.h"
#include "generator/controls/Fonts.h"

namespace kelvora {

QLabel* MakeProgramTitle(QWidget* parent)
{
    auto* title = new QLabel(QString::fromUtf8(build::kProgramName), parent);
    title->setFont(TitleFont());
    // Starting from the label's own palette keeps its other colours.
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));  // the toolkit's gray
    title->setPalette(palette);
    title->setAttribute(Qt::WA_TranslucentBackground);
    return title;
}

}  // namespace kelvora
