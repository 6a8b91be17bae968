// Runs that keep hand edits, on documents in memory as the editors hold them.
#include "reading/MergeRun.h"
#include "SavedSkin.h"

#include <gtest/gtest.h>

namespace kelvora {
namespace {

// A document with one of its lines typed over, as in an editor.
void TypeLine(SkinDocument& document, std::size_t index, const std::string& text)
{
    // The lines are copied out, changed and assigned back whole; at() throws for an index past the
    // end.
    std::vector<std::string> lines = document.lines;
    lines.at(index) = text;
    document.lines = lines;
}

using test::Generated;

TEST(MergeRun, WithoutHandEditsIsAPlainRun)
{
    // With documents exactly as base gives them, the merge must equal generating from next alone,
    // down to the log, although base and next differ.
    const SkinSettings base = test::DistinctSettings();
    SkinSettings next;
    next.SetText(SettingId::PageBg, "#010203");
    next.SetFlag(SettingId::TopWidthPercent, true);
    ProgressLog log;
    const MergedRun run = MergeRun(base, Generated(base), next, log);
    EXPECT_EQ(run.documents, Generated(next));
    EXPECT_EQ(run.keptEdits, 0u);
    EXPECT_TRUE(run.conflicts.empty());
    ProgressLog plainLog;
    SkinDocumentSet plain;
    RunGeneration(next, plain, plainLog);
    EXPECT_EQ(log, plainLog);
}

TEST(MergeRun, DocumentsNotMadeYetAreGenerated)
{
    // An empty document set must count as not made yet, and not as documents whose lines were
    // removed by hand.
    SkinSettings next;
    next.SetText(SettingId::SiteName, "Strona");
    const MergedRun run = MergeRun(SkinSettings(), SkinDocumentSet(), next);
    EXPECT_EQ(run.documents, Generated(next));
    EXPECT_EQ(run.keptEdits, 0u);
}

TEST(MergeRun, KeepsLinesTypedIntoTheEditors)
{
    const SkinSettings base;
    SkinDocumentSet typed = Generated(base);
    std::vector<std::string> style = typed[DocumentId::Style].lines.ToStrings();
    style.at(17) = "  color:#000000; /* mine */";  // CalendarTitleText's line
    style.insert(style.begin(), "/* moja skórka */");
    typed[DocumentId::Style].lines = style;
    std::vector<std::string> index = typed[DocumentId::Index].lines.ToStrings();
    // Dropping the last line is the third hand edit, beside the changed and the inserted line; a
    // removal is kept too, so the merged document stays a line short.
    index.pop_back();
    typed[DocumentId::Index].lines = index;

    SkinSettings next = base;
    next.SetText(SettingId::CalendarTitleText, "#FF0000");
    next.SetText(SettingId::CalendarDayText, "#00FF00");
    const MergedRun run = MergeRun(base, typed, next);

    const DocumentLines& merged = run.documents[DocumentId::Style].lines;
    ASSERT_EQ(merged.size(), 229u);
    EXPECT_EQ(merged[0], "/* moja skórka */");
    EXPECT_EQ(merged[18], "  color:#000000; /* mine */");
    // This line was not typed over, so it takes the new colour without a conflict, one line lower
    // than generated because of the inserted first line.
    EXPECT_EQ(merged[42], "  color: #00FF00;");
    EXPECT_EQ(run.documents[DocumentId::Index].lines.size(), 47u);
    EXPECT_EQ(run.keptEdits, 3u);
    const std::vector<MergeConflict> conflicts = {
        {DocumentId::Style, 19, "  color:#000000; /* mine */", "  color: #FF0000;"}};
    EXPECT_EQ(run.conflicts, conflicts);
}

// Both the person and the settings changed a line: the new value goes into the person's line
// where the value's surroundings stand unchanged and can be found once; else a conflict.
TEST(MergeRun, PutsANewValueIntoALineEditedBesideIt)
{
    // In the third case the semicolon no longer follows the value, in the fourth the value and its
    // surroundings stand twice, and in the fifth the value itself is not the one base gives.
    const struct {
        std::string typed;
        std::optional<std::string> merged;  // none: a conflict
    } cases[] = {
        {"  background-color: #FFFFFF; /* mine */", "  background-color: #0A0B0C; /* mine */"},
        {"/* mine */ background-color: #FFFFFF;", "/* mine */ background-color: #0A0B0C;"},
        {"  background-color: #FFFFFF !important;", std::nullopt},
        {"  background-color: #FFFFFF; /* background-color: #FFFFFF; */", std::nullopt},
        {"  background-color: #FFFFFE;", std::nullopt},
    };
    const SkinSettings base;
    SkinSettings next = base;
    next.SetText(SettingId::PageBg, "#0A0B0C");
    for (const auto& [typed, merged] : cases) {
        SkinDocumentSet documents = Generated(base);
        TypeLine(documents[DocumentId::Style], 136, typed);
        const MergedRun run = MergeRun(base, documents, next);
        // On a conflict the typed line stays as it is, and it still counts as one kept edit.
        EXPECT_EQ(run.documents[DocumentId::Style].lines.at(136), merged.value_or(typed)) << typed;
        EXPECT_EQ(run.conflicts.size(), merged ? 0u : 1u) << typed;
        EXPECT_EQ(run.keptEdits, 1u) << typed;
    }
}

TEST(MergeRun, LineChangedToWhatTheSettingsGiveIsNoConflict)
{
    const SkinSettings base;
    SkinDocumentSet typed = Generated(base);
    // The typed line equals the one next gives, so nothing is left to keep: no conflict and no
    // kept edit.
    TypeLine(typed[DocumentId::Style], 136, "  background-color: #0A0B0C;");
    SkinSettings next = base;
    next.SetText(SettingId::PageBg, "#0A0B0C");
    const MergedRun run = MergeRun(base, typed, next);
    EXPECT_EQ(run.documents, Generated(next));
    EXPECT_TRUE(run.conflicts.empty());
    EXPECT_EQ(run.keptEdits, 0u);
}

}  // namespace
}  // namespace kelvora
