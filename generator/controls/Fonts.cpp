#include "generator/controls/Fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace kelvora {
namespace {

// The families of wanted that the machine has, in their order; all of them where it has
// none. Qt looks a missing first family up through fontconfig's substitutes before it tries
// the next one, a slow search at every font's first use whose answer it then sets aside
// for the next family anyway. The list of installed families costs nothing once the
// toolkit has read the fonts, which the first text does in any case. Asked once per
// font, as the machine's fonts do not change while the program runs.
QStringList Installed(const QStringList& wanted)
{
    const QStringList installed = QFontDatabase::families();
    QStringList found;
    for (const QString& family : wanted) {
        if (installed.contains(family, Qt::CaseInsensitive))
            found << family;
    }
    return found.isEmpty() ? wanted : found;
}

}  // namespace

QFont WindowFont()
{
    QFont font;
    // The condensed DejaVu is about as wide as MS Sans Serif, so the captions fit their places.
    static const QStringList families = Installed(
        {QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
    font.setFamilies(families);
    font.setPixelSize(11);
    return font;
}

QFont VerdanaFont(int pixelSize)
{
    QFont font;
    // Names Verdana even where it is missing: none of its users is drawn at start, so the
    // search for it is not in the way of the window's first paint.
    font.setFamilies({QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(pixelSize);
    return font;
}

QFont TitleFont()
{
    QFont font;
    // Where Verdana is missing, the condensed DejaVu keeps the title clear of the banner.
    static const QStringList families =
        Installed({QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
    font.setFamilies(families);
    font.setPixelSize(27);
    font.setBold(true);
    font.setItalic(true);
    // It shows only the program's name, whose letters each of these families has: no other
    // family is ever needed for a missing letter, so Qt need not look for any.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

QFont EditorFont()
{
    // A family is named outright, never the system's fixed font or a style hint: on some
    // machines those resolve to a proportional family. DejaVu Sans Mono comes with the set-up
    // (and the package's dependencies); the last resort is any fixed-pitch family installed.
    QString family;
    for (const QString& candidate : {QStringLiteral("Courier New"), QStringLiteral("DejaVu Sans Mono")}) {
        if (QFontDatabase::hasFamily(candidate)) {
            family = candidate;
            break;
        }
    }
    if (family.isEmpty()) {
        for (const QString& installed : QFontDatabase::families()) {
            if (QFontDatabase::isFixedPitch(installed)) {
                family = installed;
                break;
            }
        }
    }
    QFont font(family);
    font.setFixedPitch(true);
    font.setPointSize(10);
    return font;
}

}  // namespace kelvora
