// The banner adjustment's steps and references, on a scripted page in place of the browser.
#include "generator/banner/BannerAdjustment.h"
#include "generator/WindowServices.h"

#include <QtTest>

#include <deque>
#include <memory>

using namespace kelvora;

namespace {

// What a scripted page is like.
struct FakePage {
    QString name;
    // Separate from bodyOnQuery: this one decides the scroll bar steps, which reach the body by
    // name, and the other what the later body query returns.
    bool hasBody = true;  // the walk from the document finds a body
    bool isHtmlDocument = true;  // the document is an HTML document
    bool bodyOnQuery = true;  // the HTML document's body is there when asked for
    QString failingOperation;  // the operation that fails with an error, if any
};

}  // namespace

// Lets a FakePage travel through a test data column. The macro specializes a Qt template, so it
// has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(FakePage)

namespace {

const QString kNoBodyError = QStringLiteral("Cannot read properties of null (reading 'style')");

// A scripted banner page: logs what is done to it and answers as its current FakePage
// says, at once, or, when deferred, only when told to.
class FakeBannerDom : public BannerDom {
public:
    // The number goes into the references, so two pages give different ones even if they share a
    // name.
    void Load(const FakePage& page, int number)
    {
        page_ = page;
        number_ = number;
    }
    void SetDeferred(bool deferred) { deferred_ = deferred; }
    void AnswerAll()
    {
        // Running an answer may start the next step, which queues another one. The loop therefore
        // goes on until the queue stays empty, and each answer is taken out before it is called.
        while (!pending_.empty()) {
            auto answer = std::move(pending_.front());
            pending_.pop_front();
            answer();
        }
    }

    void SetBodyStyleByName(const QString& property, const QString& value, Callback done) override
    {
        if (!page_.hasBody)
            return Answer(std::move(done), {kNoBodyError, {}});
        Answer(std::move(done), Perform(property + QStringLiteral("=") + value));
    }
    void QueryHtmlDocument(Callback done) override
    {
        // A document of another kind is no error: the query succeeds and is logged, but answers
        // with an empty reference.
        if (!page_.isHtmlDocument)
            return Answer(std::move(done), Perform(QStringLiteral("query-document")));
        Answer(std::move(done), Perform(QStringLiteral("query-document"), Document()));
    }
    void QueryBody(const BannerReference& document, Callback done) override
    {
        // The reference handed in must be that of the page now loaded, so a step still working
        // with an earlier page's document fails here.
        QCOMPARE_EQ(document, Document());
        Answer(std::move(done), Perform(QStringLiteral("query-body"), page_.bodyOnQuery ? Body() : BannerReference()));
    }
    void SetBorderStyle(const BannerReference& element, const QString& value, Callback done) override
    {
        QCOMPARE_EQ(element, Body());
        Answer(std::move(done), Perform(QStringLiteral("border=") + value));
    }

    QStringList log;

private:
    // Page 1 gives 11 for its document and 12 for its body, page 2 gives 21 and 22, so no two
    // references of these pages are equal.
    BannerReference Document() const { return {number_ * 10 + 1, QStringLiteral("document of ") + page_.name}; }
    BannerReference Body() const { return {number_ * 10 + 2, QStringLiteral("body of ") + page_.name}; }

    BannerDomAnswer Perform(const QString& operation, const BannerReference& reference = {})
    {
        // The failing operation is matched by its start, so "border" catches "border=none". The
        // test for an empty name is needed because every string starts with the empty one. A
        // failed operation is not logged, so the log holds only what succeeded.
        if (operation.startsWith(page_.failingOperation) && !page_.failingOperation.isEmpty())
            return {QStringLiteral("failed: ") + operation, {}};
        log << page_.name + QStringLiteral(": ") + operation;
        return {std::nullopt, reference};
    }
    // The answer is worked out before this call, and deferring delays only its delivery. An answer
    // held back thus still describes the page that was loaded when the operation was asked for.
    void Answer(Callback done, BannerDomAnswer answer)
    {
        if (deferred_)
            pending_.push_back([done = std::move(done), answer] { done(answer); });
        else
            done(answer);
    }

    FakePage page_;
    int number_ = 0;
    bool deferred_ = false;
    std::deque<std::function<void()>> pending_;
};

class FakeErrors : public ErrorReporter {
public:
    void ShowError(const QString& text) override { shown << text; }
    QStringList shown;
};

FakePage Page(const QString& name)
{
    FakePage page;
    page.name = name;
    return page;
}

// The order is part of the expectation: both scroll bars, then the document, then the body asked
// of that document, and the border last.
QStringList FullAdjustment(const QString& page)
{
    return {page + QStringLiteral(": overflowY=hidden"), page + QStringLiteral(": overflowX=hidden"),
            page + QStringLiteral(": query-document"), page + QStringLiteral(": query-body"),
            page + QStringLiteral(": border=none")};
}

}  // namespace

class BannerAdjustmentTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // The references are globals that outlast each test's objects, so one test's page would
        // otherwise show up in the next.
        ReleaseBannerReferences();
        dom_ = std::make_unique<FakeBannerDom>();
        errors_ = std::make_unique<FakeErrors>();
        adjustment_ = std::make_unique<BannerAdjustment>(*dom_, *errors_);
    }

    void ReferencesAreEmptyUntilTheFirstDocumentAndReleasedAtTheEnd()
    {
        QVERIFY(BannerDocument.IsEmpty());
        QVERIFY(BannerBody.IsEmpty());
        Complete(Page(QStringLiteral("a")));
        QVERIFY(!BannerDocument.IsEmpty());
        QVERIFY(!BannerBody.IsEmpty());
        ReleaseBannerReferences();
        QVERIFY(BannerDocument.IsEmpty());
        QVERIFY(BannerBody.IsEmpty());
    }

    // Each row completes "before", a normal page, and then the row's page.
    void OneCompletedLoad_data()
    {
        QTest::addColumn<FakePage>("page");
        QTest::addColumn<QStringList>("operations");
        // The error is given without the Polish prefix that the reporter shows before it. The next
        // two columns are the descriptions expected after the load, blank for an empty reference.
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("body");

        const auto page = [](bool hasBody, bool isHtml, bool bodyOnQuery, const char* failing) {
            return FakePage {QStringLiteral("p"), hasBody, isHtml, bodyOnQuery, QString::fromUtf8(failing)};
        };
        const QStringList scrollBars = {QStringLiteral("p: overflowY=hidden"), QStringLiteral("p: overflowX=hidden")};

        QTest::newRow("a normal page is adjusted in full")
            << page(true, true, true, "") << FullAdjustment(QStringLiteral("p")) << QString() << "document of p"
            << "body of p";
        QTest::newRow("a page without body shows the error and keeps the references")
            << page(false, true, true, "") << QStringList() << kNoBodyError << "document of before"
            << "body of before";
        // The empty answer replaces the stored document, while the body keeps its old value
        // because its query is never reached.
        QTest::newRow("no HTML document stops quietly, the body kept")
            << page(true, false, true, "") << (scrollBars + QStringList {QStringLiteral("p: query-document")})
            << QString() << ""
            << "body of before";
        QTest::newRow("an empty body stops quietly")
            << page(true, true, false, "")
            << (scrollBars + QStringList {QStringLiteral("p: query-document"), QStringLiteral("p: query-body")})
            << QString() << "document of p"
            << "";
        QTest::newRow("a failing second scroll bar skips the rest")
            << page(true, true, true, "overflowX") << QStringList {QStringLiteral("p: overflowY=hidden")}
            << "failed: overflowX=hidden"
            << "document of before"
            << "body of before";
        QTest::newRow("a failing document query skips the rest")
            << page(true, true, true, "query-document") << scrollBars << "failed: query-document"
            << "document of before"
            << "body of before";
        // The document is stored as soon as its own query answers, so a failure one step later
        // leaves the new document beside the old body.
        QTest::newRow("a failing body query keeps the new document")
            << page(true, true, true, "query-body") << (scrollBars + QStringList {QStringLiteral("p: query-document")})
            << "failed: query-body"
            << "document of p"
            << "body of before";
        QTest::newRow("a failing border shows the error after storing both")
            << page(true, true, true, "border")
            << (scrollBars + QStringList {QStringLiteral("p: query-document"), QStringLiteral("p: query-body")})
            << "failed: border=none"
            << "document of p"
            << "body of p";
    }

    void OneCompletedLoad()
    {
        QFETCH(FakePage, page);
        QFETCH(QStringList, operations);
        QFETCH(QString, error);
        QFETCH(QString, document);
        QFETCH(QString, body);

        // Fills both references first, so the rows can tell a kept reference ("before") from a
        // replaced or emptied one.
        Complete(Page(QStringLiteral("before")));
        dom_->log.clear();
        Complete(page, 2);

        QCOMPARE(dom_->log, operations);
        QCOMPARE(errors_->shown, error.isEmpty()
                     ? QStringList()
                     : QStringList {QStringLiteral("Nie udało się dopasować strony banera: ") + error});
        QCOMPARE(BannerDocument.Description(), document);
        QCOMPARE(BannerBody.Description(), body);
    }

    void SeveralLoadsInARowAreEachAdjustedAfresh()
    {
        struct Load {
            FakePage page;
            // The running total of errors shown so far, since the reporter is not cleared between
            // loads: only the second page fails, so it stays at 1 from there on.
            int errors;
            const char* document;
            const char* body;
        };
        FakePage noBody = Page(QStringLiteral("b"));
        noBody.hasBody = false;
        FakePage noHtml = Page(QStringLiteral("d"));
        noHtml.isHtmlDocument = false;
        const Load loads[] = {
            {Page(QStringLiteral("a")), 0, "document of a", "body of a"}, {noBody, 1, "document of a", "body of a"},
            {Page(QStringLiteral("c")), 1, "document of c", "body of c"}, {noHtml, 1, "", "body of c"},
            {Page(QStringLiteral("e")), 1, "document of e", "body of e"},
        };
        int number = 0;
        for (const Load& load : loads) {
            dom_->log.clear();
            Complete(load.page, ++number);
            QCOMPARE(errors_->shown.size(), load.errors);
            QCOMPARE(BannerDocument.Description(), QString::fromUtf8(load.document));
            QCOMPARE(BannerBody.Description(), QString::fromUtf8(load.body));
            // The pages that stop early have shorter logs, which the rows of OneCompletedLoad
            // check.
            if (load.page.hasBody && load.page.isHtmlDocument)
                QCOMPARE(dom_->log, FullAdjustment(load.page.name));
        }
    }

    void AnswersForAReplacedPageAreDropped()
    {
        dom_->SetDeferred(true);
        Complete(Page(QStringLiteral("old")));
        Complete(Page(QStringLiteral("new")), 2);
        // Both pages have their first step waiting. The old page's answer comes first and must
        // start nothing more, so the log holds its one entry and then the five of the new page.
        dom_->AnswerAll();
        QCOMPARE(dom_->log,
                 QStringList {QStringLiteral("old: overflowY=hidden")} + FullAdjustment(QStringLiteral("new")));
        QCOMPARE(BannerDocument.Description(), QStringLiteral("document of new"));
    }

    void AnswersAfterTheAdjustmentIsGoneReachNothing()
    {
        dom_->SetDeferred(true);
        Complete(Page(QStringLiteral("a")));
        // The page still holds a callback made by the destroyed object. Calling it below must
        // neither start another step nor store a reference.
        adjustment_.reset();
        dom_->AnswerAll();
        QCOMPARE(dom_->log, QStringList {QStringLiteral("a: overflowY=hidden")});
        QVERIFY(BannerDocument.IsEmpty());
    }

private:
    // The page has to be in place before the event, because the adjustment begins its first step
    // within that call. Unless answers are deferred, all steps are done when this returns.
    void Complete(const FakePage& page, int number = 1)
    {
        dom_->Load(page, number);
        adjustment_->WebBrowser1DocumentComplete();
    }

    std::unique_ptr<FakeBannerDom> dom_;
    std::unique_ptr<FakeErrors> errors_;
    // Declared last and so destroyed first, as it refers to both objects above.
    std::unique_ptr<BannerAdjustment> adjustment_;
};

// Starts no GUI application, so these tests run without a display.
QTEST_GUILESS_MAIN(BannerAdjustmentTest)
#include "BannerAdjustmentTest.moc"
