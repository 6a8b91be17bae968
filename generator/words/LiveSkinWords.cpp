/*
 * Turns what is known of skins on the server into the window's Polish: the result of reading one,
 * what a publish would change, the question when the live skin has changed, and the gallery's
 * captions. The functions keep no state and only format what they are handed. ChangesHtml alone
 * among the public ones returns HTML: it walks the publish plan, has DiffRows turn each changed
 * document into table rows through Row and Shown, and escapes names and lines on the way. The
 * other public functions return plain, unescaped text.
 */
#include "generator/words/LiveSkinWords.h"

#include "generator/controls/Utf8.h"
#include "generator/words/PublishMessages.h"
#include "reading/ChangedLines.h"
#include "settings/ValueRules.h"

#include <QDateTime>
#include <QStringList>


namespace kelvora {
namespace {

// Control characters are made visible first and HTML escaping comes last, so markup inside a
// skin's line shows as text and cannot become part of the table around it.
QString Shown(const std::string& line)
{
    return Utf8(WithVisibleControls(line)).toHtmlEscaped();
}

// One table row of three cells: line number, mark and text, the last two on the given background.
// background goes into the style attribute as it is, so it must be a plain colour literal.
QString Row(QChar mark, const std::string& line, std::size_t number, const char* background)
{
    const QString cell = QStringLiteral("<td style=\"background:%1\">").arg(QLatin1String(background));
    // The number is filled in first and holds only digits. The rest goes in with a single arg
    // call, which does not scan inserted text again, so a skin line that holds "%1" or "%3" is
    // shown unchanged. The cell markup fills %2 twice, for the mark and for the text. An empty
    // line gets a non-breaking space so that its cell has content.
    return QStringLiteral("<tr><td align=\"right\" style=\"color:#707070\">%1</td>%2%3</td>%2%4</td></tr>")
        .arg(number)
        .arg(cell, QString(mark), Shown(line).isEmpty() ? QStringLiteral("&nbsp;") : Shown(line));
}

// The changed lines of one document with their context, one table row a line; the numbers
// are the lines' in the live document for lines removed or kept, in the new one for lines added.
QString DiffRows(const std::vector<std::string>& from, const std::vector<std::string>& to)
{
    const std::vector<ChangeBlock> blocks = ChangeBlocks(from, to);
    // ChangesHtml asks for rows only when the plan marks a document as changed. If no line differs
    // even so, the difference lies in the line ends, and one row says this instead of leaving an
    // empty table.
    if (blocks.empty())
        return QStringLiteral("<tr><td></td><td></td><td>(te same wiersze; różnią się tylko końce wierszy)</td></tr>");
    QString rows;
    for (const ChangeBlock& block : blocks) {
        // Comparing addresses tells the first block from the later ones, so the "…" row stands
        // between blocks and not above the first: three blocks give two such rows.
        if (&block != &blocks.front())
            rows += QStringLiteral("<tr><td></td><td></td><td style=\"color:#707070\">…</td></tr>");
        for (const ChangedLine& line : block.lines) {
            if (line.kind == ChangedLine::Kind::Removed)
                rows += Row(QLatin1Char('-'), line.text, line.number, "#ffdcdc");
            else if (line.kind == ChangedLine::Kind::Added)
                rows += Row(QLatin1Char('+'), line.text, line.number, "#d8f5d8");
            else
                rows += Row(QLatin1Char(' '), line.text, line.number, "#ffffff");
        }
    }
    return rows;
}

// Escapes the joined list once, so it must be given raw paths. Names that are already escaped
// would show their entities as text.
QString PictureList(const QStringList& pictures)
{
    return pictures.join(QStringLiteral(", ")).toHtmlEscaped();
}

// The name in Polish quotes with control characters made visible. It is not escaped for HTML, so
// it suits plain messages; ChangesHtml escapes the name itself.
QString SkinName(const PublishTarget& target)
{
    return QStringLiteral("„%1”").arg(Utf8(WithVisibleControls(target.name)));
}

}  // namespace

// The first sentence is always there; links not read and pictures that differ each add a sentence
// only when their list is not empty. Each added sentence starts with a space and fills in its own
// marker before it is appended, so a "%1" in the skin's name is left alone.
QString LiveReadMessage(const SkinReading& reading, const std::vector<std::string>& linksLeft,
                        const std::vector<std::string>& picturesDiffering)
{
    QString text = QStringLiteral("Odczytano skórkę „%1” z serwera.").arg(Utf8(reading.settings.Text(SettingId::SkinName)));
    if (!linksLeft.empty()) {
        QStringList links;
        for (const std::string& link : linksLeft)
            links << Utf8(WithVisibleControls(link));
        text += QStringLiteral(" Dowiązań zrobionych na serwerze nie odczytano: %1.").arg(links.join(QStringLiteral(", ")));
    }
    if (!picturesDiffering.empty()) {
        QStringList pictures;
        for (const std::string& picture : picturesDiffering)
            pictures << Utf8(WithVisibleControls(picture));
        text += QStringLiteral(" Obrazki, których brak na serwerze albo które nie są programowe (publikacja wyśle "
                               "programowe): %1.")
                    .arg(pictures.join(QStringLiteral(", ")));
    }
    return text;
}

QString ChangesSummary(const PublishChanges& changes)
{
    const QString where = QStringLiteral("Publikacja skórki %1 na serwerze %2")
                              .arg(SkinName(changes.target), Utf8(changes.target.host));
    // An unchanged plan needs no counting, and the sentence says outright that nothing will
    // change.
    if (changes.plan.unchanged)
        return where + QStringLiteral(" niczego nie zmieni: na serwerze jest już ta skórka.");
    int documents = 0;
    int pictures = 0;
    // Added and replaced files count alike, and files that stay the same are skipped. Two replaced
    // documents, three added pictures and four unchanged ones give "dokumenty: 2, obrazki: 3".
    for (const PublishPlan::File& file : changes.plan.files) {
        if (file.change == PublishPlan::Change::Same)
            continue;
        ++(IsDocumentPath(file.path) ? documents : pictures);
    }
    return where + QStringLiteral(" zmieni dokumenty: %1, obrazki: %2.").arg(documents).arg(pictures);
}

// Documents are written out in the plan's order as they are met, while pictures and unchanged
// documents are only collected and listed after the loop. The part about the previous version
// comes last.
QString ChangesHtml(const PublishChanges& changes)
{
    const PublishPlan& plan = changes.plan;
    if (plan.unchanged)
        return QStringLiteral("<p>Nic się nie zmieni: na serwerze jest już ta sama skórka.</p>");
    QString html;
    QStringList added;
    QStringList replaced;
    QStringList same;
    int samePictures = 0;
    // plan.files and changes.files are read by the same index: the plan gives the path, the kind
    // of change and the live bytes, the other list the new bytes. Both must therefore keep the
    // same order. The double bound stops at the shorter list.
    for (std::size_t i = 0; i < plan.files.size() && i < changes.files.size(); ++i) {
        const PublishPlan::File& planned = plan.files[i];
        // This escaped name serves the headings and the list of unchanged documents. The picture
        // lists take the raw path instead, because PictureList escapes them.
        const QString name = Utf8(planned.path).toHtmlEscaped();
        if (!IsDocumentPath(planned.path)) {
            if (planned.change == PublishPlan::Change::Added)
                added << Utf8(planned.path);
            else if (planned.change == PublishPlan::Change::Replaced)
                replaced << Utf8(planned.path);
            else
                ++samePictures;
            continue;
        }
        if (planned.change == PublishPlan::Change::Same) {
            same << name;
            continue;
        }
        const bool isNew = planned.change == PublishPlan::Change::Added;
        html += QStringLiteral("<h3>%1 – %2</h3>")
                    .arg(name, isNew ? QStringLiteral("nowy dokument") : QStringLiteral("zmienione wiersze"));
        html += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"1\" style=\"font-family:monospace\">");
        // A new document has no live lines to compare with, so an empty list stands in for them
        // and its lines can only show as added.
        html += DiffRows(isNew ? std::vector<std::string>() : DocumentTextLines(planned.liveBytes),
                         DocumentTextLines(changes.files[i].bytes));
        html += QStringLiteral("</table>");
    }
    if (!same.isEmpty())
        html += QStringLiteral("<p>Bez zmian: %1.</p>").arg(same.join(QStringLiteral(", ")));
    html += QStringLiteral("<h3>Obrazki</h3>");
    if (!added.isEmpty())
        html += QStringLiteral("<p>Dodane (%1): %2.</p>").arg(added.size()).arg(PictureList(added));
    if (!replaced.isEmpty())
        html += QStringLiteral("<p>Zastąpione (%1): %2.</p>").arg(replaced.size()).arg(PictureList(replaced));
    // Unchanged pictures are given as a count, not by name, and this row appears even when the
    // count is 0.
    html += QStringLiteral("<p>Bez zmian: %1.</p>").arg(samePictures);
    html += QStringLiteral("<h3>Poprzednia wersja</h3>");
    // The text depends on the plan's two flags: whether the live version is kept for a step back,
    // and whether keeping it pushes out an older kept version. The second is mentioned only within
    // the first.
    if (plan.liveKept)
        html += QStringLiteral("<p>Wersja widoczna teraz zostanie zachowana jako .%1.previous, więc „cofnij "
                               "publikację” do niej wróci%2.</p>")
                    .arg(Utf8(WithVisibleControls(changes.target.name)).toHtmlEscaped(),
                         plan.previousDropped ? QStringLiteral("; zastąpi zachowaną dotąd poprzednią wersję, która zniknie")
                                              : QString());
    else
        html += QStringLiteral("<p>Żadna wersja nie zostanie zachowana: na serwerze nie ma jeszcze skórki %1.</p>")
                    .arg(Utf8(WithVisibleControls(changes.target.LivePath())).toHtmlEscaped());
    return html;
}

QString LiveChangedQuestion(const PublishTarget& target)
{
    return QStringLiteral("Skórka %1 na serwerze %2 zmieniła się od jej otwarcia, więc jej nie opublikowano, żeby nie "
                          "zastąpić cudzych zmian.\n\nOtworzyć z serwera jej nową wersję? Przed otwarciem program "
                          "zapyta, czy zapisać niezapisane zmiany.")
        .arg(SkinName(target), Utf8(target.host));
}

QString GallerySummary(const PublishTarget& themeFolder, std::size_t shown, std::size_t listed)
{
    const QString where = QStringLiteral("Skórki w folderze %1 na serwerze %2")
                              .arg(Utf8(WithVisibleControls(themeFolder.themeFolder)), Utf8(themeFolder.host));
    if (listed == 0)
        return where + QStringLiteral(": nie ma żadnej.");
    // Only a cut list names both numbers: 50 shown of 120 gives "pokazano 50 pierwszych z 120",
    // while 50 of 50 gives just "50".
    if (shown < listed)
        return where + QStringLiteral(": pokazano %1 pierwszych z %2.").arg(shown).arg(listed);
    return where + QStringLiteral(": %1.").arg(listed);
}

QString GalleryItemText(const ListedSkin& skin)
{
    QString text = Utf8(WithVisibleControls(skin.name));
    // The time is optional; without it the size follows the name directly. fromSecsSinceEpoch
    // yields local time, so the gallery shows the user's clock.
    if (skin.modified)
        text += QLatin1Char('\n')
            + QDateTime::fromSecsSinceEpoch(*skin.modified).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    return text + QStringLiteral("\n") + SizeText(skin.size);
}

// The order of the checks matters. A foreign link was not read, so it returns before anything in
// back is used. Missing documents are reported next, then a complete set that is not this
// generator's, and only a skin that passes both gets its settings and hand edits described. The
// notes on the link and the previous version follow in each of these three cases.
QString GalleryItemDescription(const ListedSkin& skin, const ReadBack& back)
{
    if (skin.foreignLink)
        return QStringLiteral("dowiązanie zrobione na serwerze; nieodczytane");
    QString text;
    const QString settings = QStringLiteral("odczytane ustawienia: %1 z %2").arg(back.settingsRead).arg(back.settingsReadable);
    if (back.documents < kDocumentCount)
        text = QStringLiteral("nie jest skórką tego generatora: dokumenty %1 z %2").arg(back.documents).arg(kDocumentCount);
    else if (!back.generatorSkin)
        text = QStringLiteral("nie jest skórką tego generatora: ")
            + (back.settingsReadable ? settings : QStringLiteral("nie ma w niej żadnego tekstu jego szablonów"));
    else
        text = QStringLiteral("skórka tego generatora: ") + settings
            + (back.handEditedLines == 0 ? QStringLiteral(", bez ręcznych zmian")
                                         : QStringLiteral(", ręcznie zmienione wiersze: %1").arg(back.handEditedLines));
    if (skin.byLink)
        text += QStringLiteral("; przełączana dowiązaniem");
    text += skin.previousKept ? QStringLiteral("; poprzednia wersja zachowana") : QStringLiteral("; bez poprzedniej wersji");
    return text;
}

QString GalleryPicturesHint()
{
    return QStringLiteral("Obrazki stron głównych pokaże przycisk „pokaż obrazki”; podwójne kliknięcie otwiera skórkę.");
}

QString GalleryPictureProgress(const std::string& name, std::size_t number, std::size_t count)
{
    // The name goes in last, so no later arg call can take something in it for a marker. The
    // number is printed as given, so it has to count from one.
    return QStringLiteral("Obrazek %1 z %2: „%3”…").arg(number).arg(count).arg(Utf8(WithVisibleControls(name)));
}

QString GalleryPicturesMade(std::size_t pictures)
{
    return QStringLiteral("Gotowe obrazki: %1. Podwójne kliknięcie otwiera skórkę.").arg(pictures);
}

}  // namespace kelvora
