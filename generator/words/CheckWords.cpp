/*
 * Turns the results of the colour checks, and the proposals to repair or design colours, into
 * Polish text for the window. The functions keep no state; they share the captions of settings
 * and, for numbers of things, the plural rule in Counted.
 */
#include "generator/words/CheckWords.h"

#include "check/Contrast.h"
#include "generator/controls/Utf8.h"
#include "generator/words/SettingCaptions.h"
#include "generator/words/WindowMessages.h"
#include "settings/ColourText.h"

#include <QStringList>

namespace kelvora {

// Polish has three forms: one for exactly 1, few for numbers ending in 2 to 4 except 12 to 14,
// many for the rest. So 22 takes few, while 0, 12, 21 and 112 take many; for 112, tens is 12.
QString Counted(std::size_t count, const QString& one, const QString& few, const QString& many)
{
    const std::size_t tens = count % 100;
    const std::size_t units = count % 10;
    const QString& word = count == 1 ? one : (units >= 2 && units <= 4 && (tens < 12 || tens > 14)) ? few : many;
    return QString::number(count) + QLatin1Char(' ') + word;
}

// Both pair and ratio are dereferenced unchecked, so pass only a pair whose ratio was worked out.
QString FailingPairText(const RatedPair& rated)
{
    const ContrastPair& pair = *rated.pair;
    return QStringLiteral("%1, potrzeba %2 (%3)\ntekst: %4\ntło: %5")
        .arg(RatioText(RoundedRatio(*rated.ratio)), RatioText(pair.Minimum()), Utf8(pair.where),
             FieldCaption(pair.text), FieldCaption(pair.background));
}

// The three values are filled in one pass, so a "%3" inside the checked value is shown as it
// stands.
QString CheckWarningText(const CheckWarning& warning)
{
    return QStringLiteral("%1: „%2”\n%3")
        .arg(WarningKindName(warning.kind), QString::fromStdString(warning.value), FieldCaption(warning.setting));
}

// One reason is given: forced wins even when mends has entries, and an empty mends means the
// colour follows a changed background. Pairs sharing a place name it once.
QString RepairChangeText(const ContrastChange& change)
{
    QStringList mends;
    for (const ContrastPair* pair : change.mends)
        mends << Utf8(pair->where);
    mends.removeDuplicates();
    const QString why = change.forced ? QStringLiteral("przechodziło ze wszystkimi tekstami, ale bez tej zmiany nie da się naprawić kontrastu")
        : mends.isEmpty()             ? QStringLiteral("idzie za tłem, które musiało się zmienić")
                                      : QStringLiteral("poprawia: ") + mends.join(QStringLiteral("; "));
    return QStringLiteral("%1\n%2 → %3\n%4")
        .arg(FieldCaption(change.setting), QString::fromStdString(change.oldValue),
             QString::fromStdString(change.newValue), why);
}

QString RepairProposalCaption(std::size_t changes)
{
    return QStringLiteral("Poprawa kontrastu: %1, każdy tekst czytelny (AA).")
        .arg(Counted(changes, QStringLiteral("kolor do zmiany"), QStringLiteral("kolory do zmiany"),
                     QStringLiteral("kolorów do zmiany")));
}

// Any mode but Dark reads as light, and any level but AAA as AA.
QString DesignProposalCaption(const DesignRequest& design)
{
    return QStringLiteral("Projekt z koloru %1, %2, %3.")
        .arg(Utf8(ColourToText(ColourValue(design.brand.red, design.brand.green, design.brand.blue))),
             design.mode == DesignMode::Dark ? QStringLiteral("ciemny") : QStringLiteral("jasny"),
             design.level == ContrastLevel::AAA ? QStringLiteral("AAA") : QStringLiteral("AA"));
}

}  // namespace kelvora
