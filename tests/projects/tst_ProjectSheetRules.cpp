/*
 * Checks the sheet's rules as plain functions: a form, an optional stored project and a session go
 * in, and a request body, a message or a changed form comes out, with no store or service
 * involved. The helpers build a small catalogue, a session and a stored project that fit together,
 * and a fixed clock gives the current time. An edit is tested as a chain: the form is filled from
 * the project, requestBody turns it into a full body, and changedFields takes out what the project
 * already has.
 */
#include "FixedClock.h"
#include "Localizer.h"
#include "ProjectOptions.h"
#include "ProjectSheetRules.h"
#include "ShanghaiTime.h"

#include <QJsonObject>
#include <QtTest>

using namespace ProjectSheetRules;

namespace {

const QDateTime now = shanghai(2026, 5, 16, 10);

ProjectOption option(const QString &id, const QString &name, bool enabled = true,
                     std::optional<QString> rule = std::nullopt)
{
    ProjectOption o;
    o.id = id;
    o.name = name;
    o.enabled = enabled;
    o.billingRule = rule;
    return o;
}

// catalogueFollowing reaches into these lists by index: categories[3] is 品牌号 and contracts[1] is
// 包月代运营, so new entries belong at the end. The contract 先拍后结账 has a different id, 先销后结, which
// shows whether a rule used the id or the name. Each list has one disabled entry, and ct-monthly
// is enabled but has no billing rule.
ProjectOptions catalogue()
{
    ProjectOptions options;
    options.revision = 7;
    options.categories = {option("战略", "战略"), option("季度", "季度"), option("月度", "月度"),
                          option("cat-own", "品牌号"), option("cat-off", "停用", false)};
    options.contracts = {option("先销后结", "先拍后结账", true, QStringLiteral("post")),
                         option("ct-monthly", "包月代运营", true, std::nullopt),
                         option("ct-off", "旧合同", false, QStringLiteral("pre"))};
    return options;
}

// allFields answers both the right to see and the right to edit, whatever field is asked about.
// The lambdas capture it by value because they live on in the returned session after this call has
// ended.
ProjectSheetSession session(bool allFields = true, bool customers = true)
{
    ProjectSheetSession s;
    s.options = catalogue();
    s.accountPerson = ProjectPerson {"林晓", std::nullopt, QStringLiteral("m-lin"), QString()};
    s.accountOpenId = QStringLiteral("m-lin");
    s.isSuper = true;
    s.canSeeCustomers = customers;
    s.showsField = [allFields](PermissionField) { return allFields; };
    s.canEditField = [allFields](PermissionField) { return allFields; };
    return s;
}

ProjectPerson person(const QString &id, const QString &name)
{
    return ProjectPerson {name, std::nullopt, id, QString()};
}

// Agrees with catalogue(): the category and contract ids exist there, and post is that contract's
// rule. unchangedEditSendsNothing depends on this, since a value the form could not give back
// would look like an edit.
AccountProject stored()
{
    AccountProject p;
    p.id = QStringLiteral("p-1");
    p.name = QStringLiteral("茶隐");
    p.cooperationStatus = QStringLiteral("合作中");
    p.producer = QStringLiteral("周岚");
    p.producerId = QStringLiteral("m-zhou");
    p.operationMode = QStringLiteral("agency");
    p.level = QStringLiteral("月度");
    p.projectCategoryId = QStringLiteral("月度");
    p.billingType = QStringLiteral("post");
    p.contractTypeId = QStringLiteral("先销后结");
    p.quotaCount = 8;
    p.cycleAmount = 24000;
    p.signedOn = QStringLiteral("2026.01.10");
    p.version = 3;
    return p;
}

// Builds the form of an edited project in a fixed order: the clock's time first, then the
// project's values, and last the category check, which works on the level that the fill has put in
// the form.
ProjectSheetForm filled(const AccountProject &project, const ProjectSheetSession &s,
                        const FixedClock &clock)
{
    ProjectSheetForm form;
    form.signedOn = clock.now();
    fillFromProject(form, project, s, clock);
    reconcileCategoryChoice(form, project, s.options.categories);
    return form;
}

// Unset fields do not appear in the JSON, so the keys tell exactly what would be sent. QJsonObject
// sorts them, so the lists the tests expect must be in alphabetical order.
QStringList keysOf(const ProjectRequest &request)
{
    return request.toJson().keys();
}

AppStaffRecord staff(const QString &id, const QString &name, const QString &title,
                     bool isSuper = false)
{
    AppStaffRecord r;
    r.id = id;
    r.name = name;
    r.title = title;
    r.isSuper = isSuper;
    return r;
}

} // namespace

class tst_ProjectSheetRules : public QObject
{
    Q_OBJECT

private slots:
    // The built-in catalogue's names are what a project's level and billing capsules show until
    // the service sends its own: each reads in English, none as its Chinese key.
    void builtInNamesReadInEnglish()
    {
        const QLocale english(QStringLiteral("en"));
        const ProjectOptions &builtIn = ProjectOptions::defaults();
        const QList<ProjectOption> all = builtIn.categories + builtIn.contracts;
        QVERIFY(!builtIn.contracts.isEmpty());
        static const QRegularExpression han(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
        for (const ProjectOption &option : all) {
            const QString shown = Localizer::text(option.name, english);
            QVERIFY2(!han.match(shown).hasMatch(),
                     qPrintable(option.name + QStringLiteral(" → ") + shown));
        }
    }

    void newProjectBodies()
    {
        const FixedClock clock(now);
        ProjectSheetForm self;
        self.signedOn = now;
        self.accountName = QStringLiteral(" 自营号 ");
        self.operationMode = ProjectSheetForm::selfOperated;
        self.publicationTargetText = QStringLiteral("20");
        self.selectedProducer = person("m-lin", "林晓");
        self.didLoadCustomers = true;
        // Customers are loaded, yet a self-operated project sends no customer, category, contract
        // or quota: the body has just the five keys below. The agency form further down is a copy
        // of this one and does send customerId.
        const ProjectRequest selfBody = requestBody(self, std::nullopt, session());
        QCOMPARE(
            keysOf(selfBody),
            (QStringList {"name", "operationMode", "producerId", "publicationTarget", "status"}));
        QCOMPARE(*selfBody.name, QStringLiteral("自营号"));
        QCOMPARE(*selfBody.operationMode, QStringLiteral("self"));

        ProjectSheetForm agency = self;
        agency.operationMode = ProjectSheetForm::agency;
        agency.quotaText = QStringLiteral(" 12 ");
        const ProjectRequest body = requestBody(agency, std::nullopt, session());
        QCOMPARE(*body.operationMode, QStringLiteral("agency"));
        QCOMPARE(*body.projectCategoryId, QStringLiteral("月度"));
        QCOMPARE(*body.level, QStringLiteral("月度"));
        // An empty string and an unset field mean different things: empty is sent and says that
        // none is chosen, unset leaves the field out of the body. With no contract chosen, the
        // contract and billing types are empty, while the amount and the signing day are unset.
        QCOMPARE(*body.contractTypeId, QString());
        QCOMPARE(*body.billingType, QString());
        QCOMPARE(*body.quotaCount, 12);
        QCOMPARE(*body.customerId, QString());
        QVERIFY(!body.cycleAmount && !body.signedOn);

        // The organisation's own category has no built-in level; a contract type without a
        // rule sends no billing type; no customers loaded sends no customer.
        ProjectSheetForm own = agency;
        own.level = QStringLiteral("品牌号");
        own.billingType = QStringLiteral("包月代运营");
        own.didLoadCustomers = false;
        const ProjectRequest ownBody = requestBody(own, std::nullopt, session());
        // The form holds names and the body holds ids: 品牌号 is looked up in the catalogue and goes
        // out as cat-own, 包月代运营 as ct-monthly.
        QCOMPARE(*ownBody.projectCategoryId, QStringLiteral("cat-own"));
        QVERIFY(!ownBody.level);
        QCOMPARE(*ownBody.contractTypeId, QStringLiteral("ct-monthly"));
        QVERIFY(!ownBody.billingType && !ownBody.customerId);

        // Hidden fields: no contract, quota, amount or signing day.
        const ProjectRequest hidden = requestBody(agency, std::nullopt, session(false, false));
        QVERIFY(!hidden.contractTypeId && !hidden.quotaCount && !hidden.cycleAmount
                && !hidden.signedOn && !hidden.customerId);

        // A contract with a rule brings the amount and the Shanghai signing day.
        ProjectSheetForm terms = agency;
        terms.billingType = QStringLiteral("先拍后结账");
        terms.amountText = QStringLiteral("0");
        const ProjectRequest termsBody = requestBody(terms, std::nullopt, session());
        QCOMPARE(*termsBody.billingType, QStringLiteral("post"));
        QCOMPARE(*termsBody.cycleAmount, 0);
        QCOMPARE(*termsBody.signedOn, shanghai(2026, 5, 16).toMSecsSinceEpoch());
    }

    void validation_data()
    {
        // An empty message means that the form may be saved. validation() gives the form the
        // contract 先拍后结账, which has a billing rule, so an agency row needs an amount, while the
        // self-operated row with target -3 passes without one.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("quota");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("producer");
        QTest::addColumn<QString>("message");
        const QString agency = ProjectSheetForm::agency;
        QTest::newRow("complete") << agency << ""
                                  << ""
                                  << "5" << true << QString();
        QTest::newRow("target") << ProjectSheetForm::selfOperated << "x"
                                << ""
                                << "" << true << "请填写有效的目标条数";
        // The target must be a number but need not be positive: -3 is accepted, where a quota of 0
        // is refused.
        QTest::newRow("negative target passes") << ProjectSheetForm::selfOperated << "-3"
                                                << ""
                                                << "" << true << QString();
        QTest::newRow("quota zero") << agency << ""
                                    << "0"
                                    << "5" << true << "请填写周期条数";
        // An empty quota is allowed, as the row "complete" shows, but one made of blanks is
        // refused.
        QTest::newRow("quota blanks") << agency << ""
                                      << "  "
                                      << "5" << true << "请填写周期条数";
        QTest::newRow("amount empty") << agency << ""
                                      << ""
                                      << "" << true << "请填写合同金额";
        QTest::newRow("amount negative") << agency << ""
                                         << ""
                                         << "-1" << true << "请填写合同金额";
        QTest::newRow("no producer") << agency << ""
                                     << ""
                                     << "5" << false << "先选项目负责人";
        // The number is above 9223372036854775807, the largest signed 64-bit value. It must be
        // refused like any text that gives no valid quota, not wrap round to some other number.
        QTest::newRow("beyond 64 bits") << agency << ""
                                        << "99999999999999999999"
                                        << "5" << true << "请填写周期条数";
    }
    void validation()
    {
        QFETCH(QString, mode);
        QFETCH(QString, target);
        QFETCH(QString, quota);
        QFETCH(QString, amount);
        QFETCH(bool, producer);
        QFETCH(QString, message);
        ProjectSheetForm form;
        form.accountName = QStringLiteral("号");
        form.operationMode = mode;
        form.billingType = QStringLiteral("先拍后结账");
        form.publicationTargetText = target;
        form.quotaText = quota;
        form.amountText = amount;
        if (producer)
            form.selectedProducer = person("m-lin", "林晓");
        const std::optional<QString> got
            = blockingMessage(form, std::nullopt, std::nullopt, session());
        QCOMPARE(got.value_or(QString()), message);
        QCOMPARE(isComplete(form, std::nullopt, session()), message.isEmpty());
        // A failed write's text comes first.
        QCOMPARE(*blockingMessage(form, QStringLiteral("项目没写下"), std::nullopt, session()),
                 QStringLiteral("项目没写下"));
        // This runs for every row, the faulty ones included, so a missing name must be reported
        // ahead of a bad target, quota, amount or producer.
        form.accountName = QStringLiteral("  ");
        QCOMPARE(*blockingMessage(form, std::nullopt, std::nullopt, session()),
                 QStringLiteral("先写下账号名"));
    }

    void unchangedEditSendsNothing()
    {
        const FixedClock clock(now);
        const AccountProject project = stored();
        const ProjectSheetForm form = filled(project, session(), clock);
        // requestBody makes a whole body from the form, and changedFields then removes what equals
        // the stored project. Both calls need the same project and the same options, because names
        // are turned into ids on the way.
        const ProjectRequest body = changedFields(requestBody(form, project, session()), form,
                                                  project, session().options);
        QVERIFY2(isEmpty(body), qPrintable(keysOf(body).join(',')));

        // A stored day that does not parse is compared through the first reading.
        AccountProject odd = project;
        // 去年 gives no day, so the form starts on the clock's day, 2026-05-16, and remembers it in
        // initialSignedMillis. The save is compared with that reading. Compared with the stored
        // text, a sheet opened and saved untouched would send a day nobody chose.
        odd.signedOn = QStringLiteral("去年");
        const ProjectSheetForm oddForm = filled(odd, session(), clock);
        QVERIFY(isEmpty(
            changedFields(requestBody(oddForm, odd, session()), oddForm, odd, session().options)));
    }

    void editDifferences()
    {
        const FixedClock clock(now);
        const AccountProject project = stored();
        ProjectSheetForm form = filled(project, session(), clock);
        form.accountName = QStringLiteral("茶隐二号");
        QCOMPARE(keysOf(changedFields(requestBody(form, project, session()), form, project,
                                      session().options)),
                 QStringList {"name"});

        // Same status picked by hand: removed; another: kept.
        form = filled(project, session(), clock);
        // applyChoice takes the display word: 进行中 stands for 合作中, which the project already has,
        // so nothing is left to send even though a pick was made.
        applyChoice(form, CreateProjectPicker::Status, QStringLiteral("进行中"));
        QVERIFY(isEmpty(changedFields(requestBody(form, project, session()), form, project,
                                      session().options)));
        applyChoice(form, CreateProjectPicker::Status, QStringLiteral("已结束"));
        QCOMPARE(keysOf(changedFields(requestBody(form, project, session()), form, project,
                                      session().options)),
                 QStringList {"status"});

        // Another contract type carries the amount and the signing day, changed or not.
        form = filled(project, session(), clock);
        form.billingType = QStringLiteral("包月代运营");
        form.billingType = QStringLiteral("先拍后结账");
        AccountProject legacy = project;
        // This project names its contract in billingType and has no contract id, so the id that
        // the form yields counts as a change. The amount 24000 and the day 2026.01.10 go along
        // with it although they are the same as before.
        legacy.contractTypeId.reset();
        legacy.billingType = QStringLiteral("先销后结");
        ProjectSheetForm legacyForm = filled(legacy, session(), clock);
        const QStringList legacyKeys = keysOf(changedFields(
            requestBody(legacyForm, legacy, session()), legacyForm, legacy, session().options));
        QCOMPARE(legacyKeys, (QStringList {"contractTypeId", "cycleAmount", "signedOn"}));

        // A project without a producer id always sends one; "无" chosen by hand sends "".
        AccountProject noId = project;
        noId.producerId.reset();
        ProjectSheetForm noIdForm = filled(noId, session(), clock);
        noIdForm.selectedProducer = person("m-zhou", "周岚");
        // requestBody leaves the customer out until the customers are loaded, so without this flag
        // the choice of 无 would not reach the body.
        noIdForm.didLoadCustomers = true;
        applyChoice(noIdForm, CreateProjectPicker::Customer, QStringLiteral("无"));
        const ProjectRequest noIdBody = changedFields(requestBody(noIdForm, noId, session()),
                                                      noIdForm, noId, session().options);
        QCOMPARE(keysOf(noIdBody), (QStringList {"customerId", "producerId"}));
        QCOMPARE(*noIdBody.customerId, QString());

        // Stored as self, saved as agency: the mode goes with the category.
        AccountProject self = project;
        self.operationMode = QStringLiteral("self");
        self.projectCategoryId = QStringLiteral("季度");
        ProjectSheetForm agencyForm = filled(self, session(), clock);
        QCOMPARE(agencyForm.operationMode, ProjectSheetForm::selfOperated);
        applyChoice(agencyForm, CreateProjectPicker::Operation, ProjectSheetForm::agency);
        const QStringList switched = keysOf(changedFields(requestBody(agencyForm, self, session()),
                                                          agencyForm, self, session().options));
        QVERIFY(switched.contains("operationMode"));
        QVERIFY(switched.contains("projectCategoryId"));

        // Stored without a mode, saved in agency with a contract chosen: no mode sent.
        AccountProject modeless = project;
        modeless.operationMode.reset();
        ProjectSheetForm modelessForm = filled(modeless, session(), clock);
        QVERIFY(!keysOf(changedFields(requestBody(modelessForm, modeless, session()), modelessForm,
                                      modeless, session().options))
                     .contains("operationMode"));
    }

    void prefill_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("expected");
        // A stored status is turned into one of the sheet's own words: 已终止 becomes 已结束, and 待启动
        // becomes 待合作. A word the rules do not know, such as 暂停, falls back to 合作中.
        QTest::newRow("ended") << "已终止"
                               << "已结束";
        QTest::newRow("waiting") << "待启动"
                                 << "待合作";
        QTest::newRow("running") << "合作中"
                                 << "合作中";
        QTest::newRow("other") << "暂停"
                               << "合作中";
    }
    void prefill()
    {
        QFETCH(QString, status);
        QFETCH(QString, expected);
        const FixedClock clock(now);
        AccountProject project = stored();
        project.cooperationStatus = status;
        // Zero is read in two ways. A quota of 0 gives an empty field, since validation refuses
        // the text 0 but lets an empty quota pass. An amount of 0 is a real value and is kept as
        // the text 0.
        project.quotaCount = 0;
        project.cycleAmount = 0;
        // The mode is compared with its case: Self is not self, so the form falls back to agency.
        project.operationMode = QStringLiteral("Self");
        const ProjectSheetForm form = filled(project, session(), clock);
        QCOMPARE(form.cooperationStatus, expected);
        QVERIFY(form.quotaText.isEmpty());
        QCOMPARE(form.amountText, QStringLiteral("0"));
        QCOMPARE(form.operationMode, ProjectSheetForm::agency);
        QCOMPARE(form.billingType, QStringLiteral("先拍后结账"));
        QVERIFY(!form.didPickCategory && !form.didPickStatus && !form.didPickProducer
                && !form.didPickCustomer);
    }

    // The signing day is a Shanghai day whatever the machine's zone (run under several zones).
    void signingDayIsShanghai()
    {
        const FixedClock clock(now);
        const ProjectSheetForm form = filled(stored(), session(), clock);
        // The stored text 2026.01.10 must be read as midnight in Shanghai, which is 16:00 on 9
        // January in UTC. Read in the machine's own zone, it would give a different instant from
        // one machine to another.
        QCOMPARE(*form.initialSignedMillis, shanghai(2026, 1, 10).toMSecsSinceEpoch());
        AccountProject odd = stored();
        odd.signedOn = QStringLiteral("不是日期");
        QCOMPARE(*filled(odd, session(), clock).initialSignedMillis,
                 shanghai(2026, 5, 16).toMSecsSinceEpoch());
    }

    void defaultProducerAndCustomer()
    {
        ProjectSheetForm form;
        const ProjectSheetSession s = session();
        applyDefaultProducer(form, std::nullopt, {}, s);
        QCOMPARE(form.selectedProducer->id, QStringLiteral("m-lin"));
        const QList<AppStaffRecord> team {
            staff("m-b", "张三", "编导"), staff("m-a", "刘一", "编导"),
            staff("m-lin", "李四", "资深编导"), staff("m-x", "阿", "编导", true)};
        applyDefaultProducer(form, std::nullopt, team, s);
        QCOMPARE(form.selectedProducer->id, QStringLiteral("m-lin"));
        ProjectSheetSession other = s;
        other.accountOpenId = QStringLiteral("m-none");
        // Nobody in the team has the id m-none, so the choice goes by name order and not by list
        // order: 刘一 (m-a) comes before 张三 (m-b). The m-lin set by the call before is replaced, as
        // it was a default and not a pick.
        applyDefaultProducer(form, std::nullopt, team, other);
        QCOMPARE(form.selectedProducer->id, QStringLiteral("m-a"));
        ProjectSheetForm nobody;
        ProjectSheetSession signedOut = s;
        signedOut.accountPerson.reset();
        applyDefaultProducer(nobody, std::nullopt, {}, signedOut);
        QVERIFY(!nobody.selectedProducer);

        // Self-operated: the member and "合作中"; back to agency: "待合作", producer kept.
        ProjectSheetForm modes;
        applyDefaultProducer(modes, std::nullopt, team, other);
        applyChoice(modes, CreateProjectPicker::Operation, ProjectSheetForm::selfOperated);
        // operationModeChanged learns the mode from the form, so it must run after applyChoice has
        // set it. Here it replaces the default m-a with the session's own person, m-lin. On the
        // way back to agency it changes the status but does not look for a default producer again.
        operationModeChanged(modes, std::nullopt, other);
        QCOMPARE(modes.cooperationStatus, QStringLiteral("合作中"));
        QCOMPARE(modes.selectedProducer->id, QStringLiteral("m-lin"));
        applyChoice(modes, CreateProjectPicker::Operation, ProjectSheetForm::agency);
        operationModeChanged(modes, std::nullopt, other);
        QCOMPARE(modes.cooperationStatus, QStringLiteral("待合作"));
        QCOMPARE(modes.selectedProducer->id, QStringLiteral("m-lin"));

        // The customer bound by its projects wins over the name the project carries.
        AccountProject project = stored();
        project.customer = QStringLiteral("乙方");
        ProjectSheetForm edit;
        AppCustomerRecord a;
        a.id = QStringLiteral("c-a");
        a.name = QStringLiteral("乙方");
        AppCustomerRecord b;
        b.id = QStringLiteral("c-b");
        b.name = QStringLiteral("甲方");
        // b is bound to p-1, while a has the name the project carries and stands first in the
        // list. So c-b can come only from the binding, and c-a in the second call only from the
        // name.
        b.projectIds = {QStringLiteral("p-1")};
        edit.customers = {a, b};
        applyDefaultCustomer(edit, project);
        QCOMPARE(*edit.selectedCustomerId, QStringLiteral("c-b"));
        edit.customers = {a};
        edit.selectedCustomerId.reset();
        applyDefaultCustomer(edit, project);
        QCOMPARE(*edit.selectedCustomerId, QStringLiteral("c-a"));
    }

    void catalogueFollowing()
    {
        const AccountProject project = stored();
        ProjectSheetForm form;
        form.level = QStringLiteral("品牌号");
        form.billingType = QStringLiteral("包月代运营");
        ProjectOptions renamed = catalogue();
        // The form holds names, so following a rename takes both catalogues: 品牌号 is found in the
        // old one as cat-own, and that id is called 品牌号二 in the new one. The contract, disabled in
        // the new catalogue, is not kept, and the form goes back to no contract.
        renamed.categories[3].name = QStringLiteral("品牌号二");
        renamed.contracts[1].enabled = false;
        followOptionCatalogue(form, std::nullopt, catalogue(), renamed);
        QCOMPARE(form.level, QStringLiteral("品牌号二"));
        QCOMPARE(form.billingType, ProjectSheetForm::noBilling);

        // The project's category id names its category; a disabled own category stays.
        ProjectSheetForm edit;
        AccountProject off = project;
        // The level holds an id here, not a name, and the form must end up with the readable name
        // 停用.
        off.projectCategoryId = QStringLiteral("cat-off");
        off.level = QStringLiteral("cat-off");
        edit.level = off.level;
        reconcileCategoryChoice(edit, off, catalogue().categories);
        QCOMPARE(edit.level, QStringLiteral("停用"));
        // Free text without an id stays, offered as the last choice.
        AccountProject free = project;
        free.projectCategoryId.reset();
        free.level = QStringLiteral("老分类");
        edit.level = free.level;
        reconcileCategoryChoice(edit, free, catalogue().categories);
        QCOMPARE(edit.level, QStringLiteral("老分类"));
        QCOMPARE(categoryChoices(free, catalogue()).last(), QStringLiteral("老分类"));
        // A new sheet with an empty level takes the first offered name.
        ProjectSheetForm fresh;
        fresh.level.clear();
        reconcileCategoryChoice(fresh, std::nullopt, catalogue().categories);
        QCOMPARE(fresh.level, QStringLiteral("战略"));
        QCOMPARE(contractChoices(std::nullopt, catalogue()).first(), ProjectSheetForm::noBilling);
    }

    void staffNameOrder()
    {
        // The order follows code points, not pronunciation: 刘 (U+5218), 张 (U+5F20), 李 (U+674E),
        // where pinyin would put 李四 before 刘一. The empty name comes first, the Latin names come
        // before the Chinese ones, and the two entries called 张三 stay in the order 2, 7.
        QList<AppStaffRecord> list {staff("1", "李四", ""),  staff("2", "张三", ""),
                                    staff("3", "刘一", ""),  staff("4", "bob", ""),
                                    staff("5", "Alice", ""), staff("6", "", ""),
                                    staff("7", "张三", "")};
        sortStaffByName(list);
        QStringList ids;
        for (const AppStaffRecord &r : list)
            ids << r.id;
        QCOMPARE(ids, (QStringList {"6", "5", "4", "3", "2", "7", "1"}));
    }

    void pickersAndCustomers()
    {
        ProjectSheetForm form;
        AppCustomerRecord blank;
        blank.id = QStringLiteral("c-0");
        blank.name = QStringLiteral("  ");
        AppCustomerRecord first;
        first.id = QStringLiteral("c-1");
        first.name = QStringLiteral("同名");
        AppCustomerRecord second = first;
        second.id = QStringLiteral("c-2");
        // The customer whose name is blank is left out of the choices, while two with the same
        // name are both offered. As the choice is made by name, picking 同名 finds the first of
        // them, c-1.
        form.customers = {blank, first, second};
        QCOMPARE(customerChoices(form), (QStringList {"无", "同名", "同名"}));
        applyChoice(form, CreateProjectPicker::Customer, QStringLiteral("同名"));
        QCOMPARE(*form.selectedCustomerId, QStringLiteral("c-1"));
        QCOMPARE(customerDisplayName(form), QStringLiteral("同名"));
        form.selectedCustomerId = QStringLiteral("gone");
        QCOMPARE(customerDisplayName(form), QStringLiteral("无"));
        applyChoice(form, CreateProjectPicker::Billing, QStringLiteral("包月代运营"));
        QVERIFY(!form.didPickCategory);
        applyChoice(form, CreateProjectPicker::Level, QStringLiteral("季度"));
        QVERIFY(form.didPickCategory);

        form.selectedProducer = person("m-1", "周岚");
        // With ids on both sides the id decides: m-1 under another name is a match, m-2 with the
        // same name is not. The person without an id is compared by name.
        QVERIFY(isChosenProducer(form, person("m-1", "别名")));
        QVERIFY(!isChosenProducer(form, person("m-2", "周岚")));
        QVERIFY(isChosenProducer(form, ProjectPerson {"周岚", std::nullopt, std::nullopt, {}}));
    }
};

QTEST_MAIN(tst_ProjectSheetRules)
#include "tst_ProjectSheetRules.moc"
