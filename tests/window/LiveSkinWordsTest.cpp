// What "Co się zmieni" shows of a document, as the rows of its diff: the changed lines among
// three of context, decoded from ISO-8859-2, control characters shown as escapes.
#include "generator/words/LiveSkinWords.h"

#include <QRegularExpression>
#include <QTest>

namespace kelvora {
namespace {

// The marks and texts of the document's rows, "-old", "+new", " same", "…" between hunks.
QStringList RowsOf(const QString& html)
{
    // Groups are numbered across all three alternatives: 1 and 2 are the mark and text of a
    // document row, 3 is the gap between hunks, 4 is a note with two empty cells before it. Adding
    // a group shifts the numbers used below. Markup that fits no alternative is skipped, so its
    // row goes missing from the list.
    static const QRegularExpression row(QStringLiteral(
        "<tr><td[^>]*>\\d*</td><td style=\"background:[^\"]*\">(.)</td><td style=\"background:[^\"]*\">(.*?)</td></tr>"
        "|<td style=\"color:#707070\">(…)</td>|<tr><td></td><td></td><td>([^<]*)</td></tr>"));
    QStringList rows;
    // Only one alternative matches at a time, so groups 4 and 3 tell the row kinds apart and the
    // rest is a document row. "&nbsp;" is removed, but other entities stay encoded, and expected
    // rows must spell them so.
    for (const QRegularExpressionMatch& match : row.globalMatch(html))
        rows << (match.hasCaptured(4)   ? QLatin1Char(' ') + match.captured(4)
                 : match.hasCaptured(3) ? QStringLiteral("…")
                                      : match.captured(1) + match.captured(2).replace(QStringLiteral("&nbsp;"), QString()));
    return rows;
}

std::string Lines(int from, int to, const char* end = "\r\n")
{
    std::string text;
    for (int i = from; i <= to; ++i)
        text += "line " + std::to_string(i) + end;
    return text;
}

// The live text goes into the plan and the sent text into the files, under the same path and at
// the same position. Tests that append more entries keep the two lists in step.
PublishChanges OneDocument(PublishPlan::Change change, std::string live, std::string sent)
{
    PublishChanges changes;
    changes.target.host = "example.org";
    changes.target.themeFolder = "/var/www/theme";
    changes.target.name = "blue";
    changes.plan.liveKept = true;
    changes.plan.files.push_back({"style.css", change, std::move(live)});
    changes.files.push_back({"style.css", std::move(sent)});
    return changes;
}

}  // namespace

class LiveSkinWordsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this first, then calls documentRows once for each row. Column names and types
    // must match the QFETCH lines there.
    void documentRows_data()
    {
        // The enum travels as an int and is cast back in documentRows.
        QTest::addColumn<int>("change");
        QTest::addColumn<QByteArray>("live");
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QStringList>("rows");
        const auto replaced = static_cast<int>(PublishPlan::Change::Replaced);
        QTest::newRow("a line in the middle, three of context")
            << replaced << QByteArray::fromStdString(Lines(1, 10))
            << QByteArray::fromStdString(Lines(1, 4) + "changed\r\n" + Lines(6, 10))
            << QStringList {QStringLiteral(" line 2"), QStringLiteral(" line 3"), QStringLiteral(" line 4"),
                            QStringLiteral("-line 5"), QStringLiteral("+changed"), QStringLiteral(" line 6"),
                            QStringLiteral(" line 7"), QStringLiteral(" line 8")};
        QTest::newRow("two changes far apart, two hunks")
            << replaced << QByteArray::fromStdString(Lines(1, 20))
            << QByteArray::fromStdString("first\r\n" + Lines(2, 19) + "last\r\n")
            << QStringList {QStringLiteral("-line 1"), QStringLiteral("+first"), QStringLiteral(" line 2"),
                            QStringLiteral(" line 3"), QStringLiteral(" line 4"), QStringLiteral("…"),
                            QStringLiteral(" line 17"), QStringLiteral(" line 18"), QStringLiteral(" line 19"),
                            QStringLiteral("-line 20"), QStringLiteral("+last")};
        // Bytes B1 and E6 are ą and ć in ISO-8859-2. A hex escape in a C++ literal takes every hex
        // digit that follows, so the space and the "[" are what end these.
        QTest::newRow("ISO-8859-2 decoded, controls escaped, HTML kept as text")
            << replaced << QByteArray("a { color: red }\r\n")
            << QByteArray("/* \xB1\xE6 \x1B[31m <b> */\r\n")
            << QStringList {QStringLiteral("-a { color: red }"),
                            QStringLiteral("+/* ąć \\x1B[31m &lt;b&gt; */")};
        // One note replaces the three equal lines; its leading space is added by RowsOf.
        QTest::newRow("only the line ends differ")
            << replaced << QByteArray::fromStdString(Lines(1, 3, "\n")) << QByteArray::fromStdString(Lines(1, 3))
            << QStringList {QStringLiteral(" (te same wiersze; różnią się tylko końce wierszy)")};
        // The final line end must not produce a third, empty "+" row.
        QTest::newRow("a document the server lacks")
            << static_cast<int>(PublishPlan::Change::Added) << QByteArray() << QByteArray::fromStdString(Lines(1, 2))
            << QStringList {QStringLiteral("+line 1"), QStringLiteral("+line 2")};
    }
    void documentRows()
    {
        QFETCH(int, change);
        QFETCH(QByteArray, live);
        QFETCH(QByteArray, sent);
        QFETCH(QStringList, rows);
        // toStdString hands the bytes over unchanged, so the decoding is left to ChangesHtml.
        const QString html = ChangesHtml(OneDocument(static_cast<PublishPlan::Change>(change), live.toStdString(),
                                                     sent.toStdString()));
        QCOMPARE(RowsOf(html), rows);
    }

    // What the rest says: the pictures, the version kept, and a publish that changes nothing.
    void picturesAndTheVersionKept()
    {
        PublishChanges changes = OneDocument(PublishPlan::Change::Same, {}, "same\r\n");
        changes.plan.files.push_back({"kv_img/a.gif", PublishPlan::Change::Added, {}});
        changes.plan.files.push_back({"kv_img/b.gif", PublishPlan::Change::Replaced, "old"});
        changes.plan.files.push_back({"gfx/c.gif", PublishPlan::Change::Same, {}});
        for (const char* path : {"kv_img/a.gif", "kv_img/b.gif", "gfx/c.gif"})
            changes.files.push_back({path, "GIF89a"});
        changes.plan.previousDropped = true;
        const QString html = ChangesHtml(changes);
        QVERIFY(html.contains(QStringLiteral("<p>Bez zmian: style.css.</p>")));
        QVERIFY(html.contains(QStringLiteral("Dodane (1): kv_img/a.gif.")));
        QVERIFY(html.contains(QStringLiteral("Zastąpione (1): kv_img/b.gif.")));
        QVERIFY(html.contains(QStringLiteral("<p>Bez zmian: 1.</p>")));
        QVERIFY2(html.contains(QStringLiteral("zachowana jako .blue.previous, więc „cofnij publikację” do niej wróci; "
                                              "zastąpi zachowaną dotąd poprzednią wersję, która zniknie.")),
                 qPrintable(html));
        // Only the added and the replaced picture count; style.css and c.gif are the same on both
        // sides, hence 0 and 2.
        QCOMPARE(ChangesSummary(changes),
                 QStringLiteral("Publikacja skórki „blue” na serwerze example.org zmieni dokumenty: 0, obrazki: 2."));

        // The same object is reused, so previousDropped has to be reset along with liveKept. The
        // path in the message is the theme folder joined with the skin's name.
        changes.plan.liveKept = false;
        changes.plan.previousDropped = false;
        QVERIFY(ChangesHtml(changes).contains(
            QStringLiteral("Żadna wersja nie zostanie zachowana: na serwerze nie ma jeszcze skórki /var/www/theme/blue.")));
        // The plan still lists an added and a replaced picture, so this flag, not the counts,
        // decides the summary.
        changes.plan.unchanged = true;
        QCOMPARE(ChangesSummary(changes),
                 QStringLiteral("Publikacja skórki „blue” na serwerze example.org niczego nie zmieni: na serwerze jest "
                                "już ta skórka."));
    }
};

}  // namespace kelvora

// This main creates a QCoreApplication, so the tests here cannot use widgets.
QTEST_GUILESS_MAIN(kelvora::LiveSkinWordsTest)
#include "LiveSkinWordsTest.moc"
