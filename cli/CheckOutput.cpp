/*
 * Turns a finished check into text, as lines for a terminal or as one JSON document, and words the
 * changes of a contrast repair. Nothing is rated here: ratios and verdicts come with the report,
 * and the settings only supply the values shown beside them, so both must belong to the same
 * design. Ratios are rounded on their way out, which leaves the verdicts untouched. The JSON takes
 * the repair's changes as data, while ContrastChangeText gives one change as a sentence.
 */
#include "cli/CheckOutput.h"

#include "check/Contrast.h"
#include "settings/ValueRules.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <ostream>

namespace kelvora {
namespace {

// The switch has no default, so a compiler that checks enum switches can point out a verdict added
// later.
std::string_view VerdictText(PairVerdict verdict)
{
    switch (verdict) {
    case PairVerdict::Pass:
        return "PASS";
    case PairVerdict::Fail:
        return "FAIL";
    case PairVerdict::NotRated:
        return "NOT RATED";
    }
    return "";
}

// Goes through RoundedRatio before formatting, as the JSON does, so both outputs show the same
// number for a ratio.
std::string TwoDecimals(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", RoundedRatio(value));
    return text;
}

std::string Quoted(const std::string& value)
{
    // Dumping as JSON adds the quotes and escapes control characters. The replace handler puts
    // U+FFFD for bytes that are not UTF-8, where the default handler would throw.
    return nlohmann::json(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string WarningText(const CheckWarning& warning)
{
    const std::string subject = std::string(InfoOf(warning.setting).name) + " " + Quoted(warning.value);
    if (warning.kind == WarningKind::Unsafe)
        return subject + " is unsafe: it could end its CSS rule or HTML attribute";
    return subject + " is not a colour; its pairs are not rated";
}

std::string Distance(double distance)
{
    // Three decimals, as in the JSON: 0.04561 becomes "0.046".
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", distance);
    return text;
}

}  // namespace

std::string_view LevelText(ContrastLevel level)
{
    switch (level) {
    case ContrastLevel::AA:
        return "AA";
    case ContrastLevel::AAA:
        return "AAA";
    }
    return "";
}

std::string ContrastChangeText(const ContrastChange& change)
{
    std::string text = std::string(InfoOf(change.setting).name) + " " + Quoted(change.oldValue) + " -> "
        + change.newValue + " (moved " + Distance(change.distance) + " in OKLab; ";
    // Tested before mends, so a forced change is worded as forced even if it lists pairs; the JSON
    // carries both.
    if (change.forced)
        return text + "passed with all its texts; moved because no repair that keeps it exists)";
    if (change.mends.empty())
        return text + "follows a background that had to move)";
    text += "mends ";
    for (std::size_t i = 0; i < change.mends.size(); ++i) {
        const ContrastPair& pair = *change.mends[i];
        text += (i == 0 ? "" : ", ") + std::string(InfoOf(pair.text).name) + " on "
            + std::string(InfoOf(pair.background).name);
    }
    return text + ")";
}

void PrintCheck(const CheckReport& report, const SkinSettings& settings, std::ostream& out)
{
    std::size_t passed = 0;
    std::size_t failed = 0;
    for (const RatedPair& rated : report.pairs) {
        const ContrastPair& pair = *rated.pair;
        // The widths fit the longest usual texts: "NOT RATED" has 9 characters and "(needs 4.50)"
        // has 12. The temporary strings behind c_str() live until the call ends, and snprintf cuts
        // whatever would pass 64 bytes.
        char head[64];
        std::snprintf(head, sizeof head, "%-9s %6s %-12s", std::string(VerdictText(rated.verdict)).c_str(),
                      rated.ratio ? TwoDecimals(*rated.ratio).c_str() : "",
                      rated.ratio ? ("(needs " + TwoDecimals(pair.Minimum(report.level)) + ")").c_str() : "");
        // Values may come from a skin of anyone's: they reach the terminal with visible escapes.
        out << head << " " << InfoOf(pair.text).name << " " << WithVisibleControls(settings.Text(pair.text)) << " on "
            << InfoOf(pair.background).name << " " << WithVisibleControls(settings.Text(pair.background)) << ": "
            << pair.where << "\n";
        // A true comparison adds 1. Pairs not rated are the rest: of 20 pairs with 17 passed and 2
        // failed, 1 is left.
        passed += rated.verdict == PairVerdict::Pass;
        failed += rated.verdict == PairVerdict::Fail;
    }
    for (const CheckWarning& warning : report.warnings)
        out << "warning: " << WithVisibleControls(WarningText(warning)) << "\n";
    out << report.pairs.size() << " pairs at " << LevelText(report.level) << ": " << passed << " pass, " << failed << " fail, "
        << report.pairs.size() - passed - failed << " not rated; " << report.warnings.size() << " warnings\n";
}

std::string CheckJsonText(const CheckReport& report, const SkinSettings& settings,
                          const std::vector<ContrastChange>* changes)
{
    nlohmann::ordered_json pairs = nlohmann::ordered_json::array();
    for (const RatedPair& rated : report.pairs) {
        const ContrastPair& pair = *rated.pair;
        // A pair without a ratio gets null, so the key is there for each pair.
        pairs.push_back({
            {"text", InfoOf(pair.text).name},
            {"textValue", settings.Text(pair.text)},
            {"background", InfoOf(pair.background).name},
            {"backgroundValue", settings.Text(pair.background)},
            {"where", pair.where},
            {"large", pair.Large()},
            {"minimum", pair.Minimum(report.level)},
            {"ratio", rated.ratio ? nlohmann::ordered_json(RoundedRatio(*rated.ratio)) : nlohmann::ordered_json()},
            {"result", VerdictText(rated.verdict)},
        });
    }
    nlohmann::ordered_json warnings = nlohmann::ordered_json::array();
    for (const CheckWarning& warning : report.warnings) {
        warnings.push_back({
            {"kind", WarningKindText(warning.kind)},
            {"setting", InfoOf(warning.setting).name},
            {"value", warning.value},
        });
    }
    nlohmann::ordered_json document = {
        {"passed", report.Clean()}, {"level", LevelText(report.level)}, {"pairs", pairs}, {"warnings", warnings}};
    // A null pointer leaves the key out, while an empty list writes an empty array: no repair and
    // a repair that changed nothing stay apart.
    if (changes) {
        nlohmann::ordered_json made = nlohmann::ordered_json::array();
        for (const ContrastChange& change : *changes) {
            nlohmann::ordered_json mends = nlohmann::ordered_json::array();
            for (const ContrastPair* pair : change.mends)
                mends.push_back({{"text", InfoOf(pair->text).name}, {"background", InfoOf(pair->background).name}});
            made.push_back({
                {"setting", InfoOf(change.setting).name},
                {"oldValue", change.oldValue},
                {"newValue", change.newValue},
                {"distance", std::round(change.distance * 1000.0) / 1000.0},
                {"mends", mends},
                {"forced", change.forced},
            });
        }
        document["contrastChanges"] = made;
    }
    // The values in the document are raw setting texts, so bytes that are not UTF-8 are replaced
    // here too instead of making dump throw.
    return document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace kelvora
