#include "generator/controls/Fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace kelvora {

QFont WindowFont()
{
    QFont font;
    // The condensed DejaVu is about as wide as MS Sans Serif, so the captions fit their places.
    font.setFamilies(
        {QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(11);
    return font;
}

QFont VerdanaFont(int pixelSize)
{
    QFont font;
    font.setFamilies({QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(pixelSize);
    return font;
}

QFont TitleFont()
{
    QFont font;
    // Where Verdana is missing, the condensed DejaVu keeps the title clear of the banner.
    font.setFamilies(
        {QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(27);
    font.setBold(true);
    font.setItalic(true);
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
