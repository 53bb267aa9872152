/*
 * Follows a legal page from markup to window: parsing it, decoding entities, accepting or refusing
 * a server answer, fetching through a sheet and showing it in labels. A separate test pins the
 * built-in catalog in three locales. Table-driven tests take their rows from the slot of the same
 * name ending in _data. Parsing and answer reading refuse input by throwing PolicyReadError, which
 * those tests turn into a pass or fail per row. Tests that fetch start their own LocalService,
 * listen before reading its base URL, then wait on the event loop for the sheet to settle.
 */
#include "AnswerWith.h"
#include "FilledScrollContents.h"
#include "IOSLegalDocument.h"
#include "LegalPage.h"
#include "LegalPageRequest.h"
#include "LegalPages.h"
#include "LocalFault.h"
#include "LocalService.h"
#include "MacOnlinePolicySheet.h"
#include "MacOnlinePolicySheetView.h"
#include "MemoryVault.h"
#include "SessionStore.h"

#include <QLabel>
#include <QLocale>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStandardPaths>
#include <QtTest>

// Lets a table column hold this type as a QVariant. The macro specialises a global template, so it
// has to stay outside the anonymous namespace below.
Q_DECLARE_METATYPE(IOSLegalSections)

namespace {

const QString small = QStringLiteral("<small>v1</small>");

// Nothing is escaped, so rows can pass markup in either argument. The two-argument arg() fills
// both places in one pass, so a "%2" inside the heading would not be replaced by the body.
QString section(const QString &heading, const QString &body)
{
    return QStringLiteral("<section><h2>%1</h2><p>%2</p></section>").arg(heading, body);
}

} // namespace

// Qt Test runs private slots in declaration order and calls a _data slot before its partner, so a
// new test must be declared here to run at all.
class TestLegalDocuments : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void entities_data();
    void entities();
    void answer_data();
    void answer();
    void catalog();
    void sheetLoadsOverService_data();
    void sheetLoadsOverService();
    void sheetRetryFetchesAgain();
    void sheetShowsPlainText();
    void storeLoadsThePagesFromTheLegalAddress();
};

void TestLegalDocuments::parse_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("metadata");
    QTest::addColumn<IOSLegalSections>("sections");

    QTest::newRow("two sections in a row") << small + section("A", "a") + section("B", "b") << true
                                           << "v1" << IOSLegalSections {{"A", "a"}, {"B", "b"}};
    QTest::newRow("line breaks inside")
        << "<small>line\none</small>" + section("Head\ning", "body\nmore") << true << "line\none"
        << IOSLegalSections {{"Head\ning", "body\nmore"}};
    // The small print may stand on either side of the sections.
    QTest::newRow("small print after sections")
        << section("A", "a") + small << true << "v1" << IOSLegalSections {{"A", "a"}};
    // In refused rows the metadata and sections columns are only fillers: parse() never gets as
    // far as comparing them.
    QTest::newRow("sections without small print")
        << section("A", "a") << false << "" << IOSLegalSections {};
    QTest::newRow("small print without section") << small << false << "" << IOSLegalSections {};
    // This row and the next two show that tags are matched exactly as written. A page whose only
    // section differs in attributes, spacing or letter case is refused, since no section is found.
    QTest::newRow("attributes are not recognised")
        << small + "<section class=\"x\"><h2>A</h2><p>a</p></section>" << false << ""
        << IOSLegalSections {};
    QTest::newRow("white space between tags is not recognised")
        << small + "<section> <h2>A</h2><p>a</p></section>" << false << "" << IOSLegalSections {};
    QTest::newRow("upper-case tags are not recognised")
        << small + "<SECTION><H2>A</H2><P>a</P></SECTION>" << false << "" << IOSLegalSections {};
    // The parser neither strips nor interprets inner tags, so whoever displays the text must treat
    // it as plain. sheetShowsPlainText checks that end.
    QTest::newRow("markup inside stays as written")
        << small + section("<b>A</b>", "x<br>y") << true << "v1"
        << IOSLegalSections {{"<b>A</b>", "x<br>y"}};
    QTest::newRow("first small print wins")
        << "<small>one</small><small>two</small>" + section("A", "a") << true << "one"
        << IOSLegalSections {{"A", "a"}};
}

void TestLegalDocuments::parse()
{
    QFETCH(QString, html);
    QFETCH(bool, valid);
    QFETCH(QString, metadata);
    QFETCH(IOSLegalSections, sections);
    try {
        const LegalPage page = LegalPage::parseLegalPage(html);
        // Reached only when parsing did not throw, so a row expected to be refused fails here.
        QVERIFY(valid);
        QCOMPARE(page.metadata, metadata);
        QCOMPARE(page.sections, sections);
    } catch (const PolicyReadError &) {
        // The mirror case: a good page that throws fails here. Other exception types are not
        // caught.
        QVERIFY(!valid);
    }
}

void TestLegalDocuments::entities_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("decoded");
    QTest::newRow("basic") << "&lt;a&gt; &quot;b&quot;"
                           << "<a> \"b\"";
    QTest::newRow("both apostrophes") << "&#39;x&#x27;"
                                      << "'x'";
    // Guards the order of replacement. Turning "&amp;" into "&" first would give "&lt;", and a
    // later step would then make it "<".
    QTest::newRow("escaped entity decoded once") << "&amp;lt;"
                                                 << "&lt;";
    QTest::newRow("other entity stays") << "a&nbsp;b"
                                        << "a&nbsp;b";
    QTest::newRow("case-sensitive") << "&LT;"
                                    << "&LT;";
}

void TestLegalDocuments::entities()
{
    QFETCH(QString, text);
    QFETCH(QString, decoded);
    QCOMPARE(LegalPage::decodeLegalEntities(text), decoded);
}

void TestLegalDocuments::answer_data()
{
    QTest::addColumn<std::optional<int>>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QUrl>("finalURL");
    QTest::addColumn<bool>("valid");

    const QByteArray page = (small + section("A", "a")).toUtf8();
    const QUrl requested("https://legal.example/legal/terms");
    // The sample page is 54 bytes, so maximumBytes - 54 spaces bring it exactly to the limit.
    // Trailing spaces do not disturb parsing, which leaves size as the one thing the next rows
    // vary.
    QByteArray exact = page;
    exact.append(QByteArray(LegalPageRequest::maximumBytes - page.size(), ' '));

    QTest::newRow("accepted") << std::optional<int>(200) << page << requested << true;
    QTest::newRow("status 404") << std::optional<int>(404) << page << requested << false;
    QTest::newRow("no status") << std::optional<int>() << page << requested << false;
    QTest::newRow("exactly 1 MiB") << std::optional<int>(200) << exact << requested << true;
    // The limit is inclusive: the padded page passes, and a single further space is refused
    // although the markup is still good.
    QTest::newRow("one byte more") << std::optional<int>(200) << exact + ' ' << requested << false;
    // A redirect may end on another path, as long as the host stays the same and the scheme is
    // https.
    QTest::newRow("same host over https")
        << std::optional<int>(200) << page << QUrl("https://legal.example/other") << true;
    QTest::newRow("other host") << std::optional<int>(200) << page
                                << QUrl("https://evil.example/legal/terms") << false;
    QTest::newRow("not https") << std::optional<int>(200) << page
                               << QUrl("http://legal.example/legal/terms") << false;
    // The bytes FF and FE never occur in UTF-8. They follow a complete page, so a reader that
    // replaced or ignored bad bytes would wrongly accept this row.
    QTest::newRow("not UTF-8") << std::optional<int>(200) << page + "\xff\xfe" << requested
                               << false;
    // A good status and address are not enough: the parser's refusal must reach the caller too.
    QTest::newRow("no sections") << std::optional<int>(200) << small.toUtf8() << requested << false;
}

// Only acceptance is compared here; the content of a parsed page is covered by parse().
void TestLegalDocuments::answer()
{
    QFETCH(std::optional<int>, status);
    QFETCH(QByteArray, body);
    QFETCH(QUrl, finalURL);
    QFETCH(bool, valid);
    bool accepted = true;
    try {
        LegalPageRequest::readAnswer(status, body, finalURL,
                                     QUrl("https://legal.example/legal/terms"));
    } catch (const PolicyReadError &) {
        accepted = false;
    }
    QCOMPARE(accepted, valid);
}

void TestLegalDocuments::catalog()
{
    // The order matters as well as the names: the checks further down pick documents by index,
    // such as 3 for sharing.
    const QStringList ids {"privacy", "terms", "personal", "sharing", "permissions", "deletion"};
    const QList<int> sectionCounts {14, 6, 7, 9, 4, 5};
    for (const QLocale &locale : {QLocale("zh_CN"), QLocale("zh_TW"), QLocale("en")}) {
        const QList<IOSLegalDocument> documents = IOSLegalDocument::catalog(locale);
        // QCOMPARE leaves the test on a mismatch, so this keeps the indexing below in range. The
        // section counts do the same for the later fixed indexes.
        QCOMPARE(documents.size(), 6);
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(documents[i].id, ids[i]);
            QCOMPARE(documents[i].sections.size(), sectionCounts[i]);
            QVERIFY(!documents[i].title.isEmpty());
            for (const IOSLegalSection &s : documents[i].sections) {
                QVERIFY(!s.heading.isEmpty());
                QVERIFY(!s.body.isEmpty());
                QVERIFY(!s.body.contains('\n'));
            }
        }
    }
    // Titles and headings as fixed for the interface's own language; the provider headings of
    // the sharing list are the operator's.
    const QList<IOSLegalDocument> simplified = IOSLegalDocument::catalog(QLocale("zh_CN"));
    const QList<QPair<QString, QStringList>> fixed {
        {"隐私政策",
         {"历史 Apple 授权", "适用范围与联系方式", "我们处理哪些信息", "用途与必要性",
          "账号认证与使用安全日志", "安全日志留存与删除", "安全日志访问与依法提供",
          "可选功能与系统权限", "服务提供方与共享", "存储与安全", "组织协作与个人权利",
          "撤回同意与账号注销", "未成年人", "政策更新"}},
        {"用户协议",
         {"服务与运营方", "账号与组织", "使用规范", "组织数据与记录", "服务保障与变更",
          "退出、注销与联系"}},
        {"个人信息收集清单",
         {"账号资料", "短信与人机验证", "组织与协作记录", "账号认证与使用安全日志",
          "本机与技术信息", "可选信息", "查看、更正与删除"}},
        {"信息共享与服务清单", {}},
        {"权限与可选功能", {"联网", "图片选择", "系统通知", "撤回隐私同意"}},
        {"注销账号", {"直接注销", "删除范围", "不可恢复", "失败与重试", "安全日志的法定留存"}},
    };
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(simplified[i].title, fixed[i].first);
        // An empty list means the headings are not compared as a whole. That applies to the
        // sharing list, whose last three are checked separately.
        if (fixed[i].second.isEmpty())
            continue;
        QStringList headings;
        for (const IOSLegalSection &s : simplified[i].sections)
            headings << s.heading;
        QCOMPARE(headings, fixed[i].second);
    }
    QStringList sharingTail;
    // The sharing list has nine sections, so indexes 6 to 8 are its last three.
    for (int k = 6; k < 9; ++k)
        sharingTail << simplified[3].sections[k].heading;
    QCOMPARE(sharingTail,
             QStringList({"尚未启用的服务", "其他共享情形", "安全日志访问与依法提供"}));

    // The operator's texts in every language: the company and its mailbox are named, each
    // outside provider comes with a link to its own policy, and nothing is markup.
    for (const QLocale &locale : {QLocale("zh_CN"), QLocale("zh_TW"), QLocale("en")}) {
        const QList<IOSLegalDocument> documents = IOSLegalDocument::catalog(locale);
        QVERIFY(documents[0].sections[1].body.contains("support@kelvra.com"));
        // Both Chinese locales expect the same name; only English has its own.
        QVERIFY(documents[1].sections[0].body.contains(
            locale.language() == QLocale::English ? QStringLiteral("Kelvra Network Technology")
                                                  : QStringLiteral("星梭")));
        for (int k = 0; k < 4; ++k)
            QVERIFY2(documents[3].sections[k].body.contains("https://"),
                     qPrintable(documents[3].sections[k].heading));
        for (const IOSLegalDocument &document : documents) {
            for (const IOSLegalSection &s : document.sections)
                QVERIFY2(!s.body.contains('<') && !s.body.contains('>'), qPrintable(s.heading));
        }
    }
}

void TestLegalDocuments::sheetLoadsOverService_data()
{
    QTest::addColumn<QString>("faultBody");
    QTest::addColumn<int>("faultStatus"); // 0: the service's own page
    QTest::addColumn<bool>("loaded");
    QTest::newRow("served page") << QString() << 0 << true;
    QTest::newRow("status 500") << QString() << 500 << false;
    QTest::newRow("page without sections") << "<small>x</small>" << 200 << false;
    QTest::newRow("page without small print") << section("A", "a") << 200 << false;
}

void TestLegalDocuments::sheetLoadsOverService()
{
    QFETCH(QString, faultBody);
    QFETCH(int, faultStatus);
    QFETCH(bool, loaded);
    LocalService service;
    QVERIFY(service.listenOnLoopback());
    if (faultStatus)
        answerWith(service, "/legal/privacy", faultStatus, faultBody.toUtf8());

    MacOnlinePolicySheet sheet(MacLegalPolicy::Privacy, LegalPages(service.baseURL()));
    // The sheet counts as loading from construction, before start() has sent anything.
    QVERIFY(sheet.isLoading());
    sheet.start();
    QTRY_VERIFY(!sheet.isLoading());
    QCOMPARE(sheet.hasFailed(), !loaded);
    // One request even in the failing rows, so a failure does not trigger a fetch by itself.
    QCOMPARE(service.requests().size(), 1);
    const RecordedRequest request = service.requests().first();
    QCOMPARE(request.method, QByteArray("GET"));
    QCOMPARE(request.path, QStringLiteral("/legal/privacy"));
    QVERIFY(!request.headers.contains("authorization"));
    if (loaded) {
        QCOMPARE(sheet.metadata(), QString::fromUtf8("更新于 2026-01-01"));
        QCOMPARE(sheet.sections().size(), 2);
        QCOMPARE(sheet.sections()[1].body,
                 QString::fromUtf8("示例文本：<b>不会</b>按 HTML 显示。"));
    }
}

void TestLegalDocuments::sheetRetryFetchesAgain()
{
    LocalService service;
    QVERIFY(service.listenOnLoopback());
    // Added once and never removed, yet the retry has to succeed, so the fault must answer just
    // the first request.
    service.addFault({.path = "/legal/terms", .status = 503});
    MacOnlinePolicySheet sheet(MacLegalPolicy::Terms, LegalPages(service.baseURL()));
    sheet.start();
    QTRY_VERIFY(sheet.hasFailed());
    const QUuid first = sheet.attempt();
    sheet.retry();
    // These three checks run before the event loop turns, so retry() itself must clear the
    // failure, return to loading and take a new attempt id.
    QVERIFY(sheet.isLoading());
    QVERIFY(!sheet.hasFailed());
    QVERIFY(sheet.attempt() != first);
    QTRY_VERIFY(!sheet.isLoading());
    QVERIFY(!sheet.hasFailed());
    QCOMPARE(service.requests().size(), 2);
}

void TestLegalDocuments::sheetShowsPlainText()
{
    LocalService service;
    QVERIFY(service.listenOnLoopback());
    MacOnlinePolicySheetView view(MacLegalPolicy::Privacy, LegalPages(service.baseURL()));
    view.resize(640, 600);
    view.show();
    QTRY_VERIFY(view.findChild<QWidget *>("legalDocumentBody"));
    const QList<QLabel *> bodies = view.findChildren<QLabel *>("legalBody");
    QCOMPARE(bodies.size(), 2);
    // QLabel's default format guesses rich text from the content, and would render the <b> in the
    // sample as bold instead of showing it.
    for (QLabel *label : bodies)
        QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(bodies[1]->text(), QString::fromUtf8("示例文本：<b>不会</b>按 HTML 显示。"));
    // The short document does not scroll, so no scroll bar shows beside it.
    auto *scroll = view.findChild<QScrollArea *>();
    QVERIFY(scroll && scroll->isAncestorOf(view.findChild<QWidget *>("legalDocumentBody")));
    QVERIFY(!scroll->verticalScrollBar()->isVisible());
    // The document lies on the sheet's surface, with no flat fill of its own.
    VERIFY_SCROLL_AREAS_CLEAR(&view);
    // Saves a picture only when the variable names a folder; the result of saving is not checked.
    if (!qEnvironmentVariableIsEmpty("KELVRA_SCREENSHOT_DIR"))
        view.grab().save(qEnvironmentVariable("KELVRA_SCREENSHOT_DIR") + "/policy-sheet.png");
}

// Test mode moves the standard paths away from the user's real data before the store is built. The
// vault is declared before the store, so it outlives the pointer handed over in the environment.
void TestLegalDocuments::storeLoadsThePagesFromTheLegalAddress()
{
    // A store told no legal address takes the build's, which the environment may override.
    QStandardPaths::setTestModeEnabled(true);
    LocalService service;
    QVERIFY(service.listenOnLoopback());
    MemoryVault vault;
    SessionStoreEnvironment environment;
    environment.baseURL = service.baseURL();
    environment.tokenVault = &vault;
    environment.hasActiveWindow = [] { return false; };
    // Set only while the store is constructed. The address must be taken then, because
    // legalPages() is called after the variable is gone.
    qputenv("KELVRA_LEGAL_PAGE_URL", service.baseURL().toString().toUtf8());
    SessionStore store(environment, SessionSource::Guest);
    qunsetenv("KELVRA_LEGAL_PAGE_URL");

    MacOnlinePolicySheet sheet(MacLegalPolicy::Terms, store.legalPages());
    QCOMPARE(sheet.pageURL(), service.baseURL().resolved(QUrl("/legal/terms")));
    sheet.start();
    QTRY_VERIFY(!sheet.isLoading());
    QVERIFY(!sheet.hasFailed());
    QVERIFY(!sheet.sections().isEmpty());
}

// The class is defined in a source file, so its moc output has to be included after it; without
// that the Q_OBJECT members would have no definition.
QTEST_MAIN(TestLegalDocuments)
#include "tst_LegalDocuments.moc"
