/*
 * Exercises the state behind the form for creating tasks: project choices and their labels, the
 * rows of subtasks, shared or separate people and deadlines, validation, and the hint shown to the
 * user. Tests change a CreateTaskForm through its methods, or set its fields directly to reach a
 * state quickly, and then read the result back. The list of projects is not kept in the form but
 * passed in with each call that needs it, so a project can end or vanish after it was chosen.
 * Validation and hints must cope with that.
 */
#include "AccountProject.h"
#include "CreateTaskForm.h"
#include "ShanghaiTime.h"

#include <QLocale>
#include <QtTest>

namespace {

// The defaults give a project that can be selected and has no producer. A producer id is added
// only for a name that is not blank, so a name of spaces gives a project without a usable
// producer.
AccountProject project(const QString &id, const QString &name,
                       const QString &status = QStringLiteral("合作中"),
                       const QString &producer = QString())
{
    AccountProject p;
    p.id = id;
    p.name = name;
    p.cooperationStatus = status;
    p.producer = producer;
    if (!producer.trimmed().isEmpty())
        p.producerId = QStringLiteral("m-producer");
    return p;
}

// The braces fill ProjectPerson in its own field order, name first and id third, while the helper
// takes the id first.
ProjectPerson person(const QString &id, const QString &name)
{
    return {name, std::nullopt, id, QString()};
}

// Fixed so that the expected dates are too: the headlines below begin with 0315 for a form opened
// on this day.
const QDateTime opened = shanghai(2027, 3, 15, 9, 30);

// Runs projects through the filter and then the labelling, and joins label and id as "A 1=a1", so
// one comparison covers which projects remain, their order and their names.
QStringList labels(const QList<AccountProject> &choices)
{
    QStringList list;
    for (const auto &[label, option] :
         CreateTaskForm::labelledAccountChoices(CreateTaskForm::selectableAccounts(choices)))
        list << label + QLatin1Char('=') + option.id;
    return list;
}

// A form that passes every check, for the kind given.
CreateTaskForm completeForm(const QList<AccountProject> &choices,
                            CreateTaskKind kind = CreateTaskKind::Topic)
{
    // The choices must hold at least one selectable project, since first() is taken from the
    // filtered list. A new form already has one row, which is why subtasks[0] can be filled at
    // once.
    CreateTaskForm form(opened);
    form.selectKind(kind);
    form.selectAccount(CreateTaskForm::selectableAccounts(choices).first(), person("m-1", "林"));
    form.hasDeadline = true;
    form.subtasks[0].title = QStringLiteral("A");
    form.draftScript = QStringLiteral("docs.example.com/s/1");
    return form;
}

} // namespace

class CreateTaskFormTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before the other tests, which are skipped if it fails, as their times are meant as
    // Shanghai times.
    void initTestCase() { QVERIFY(machineZoneFollowsEnvironment()); }

    void projectOptions()
    {
        // Only names that occur more than once get a number, so B stays plain. The result is
        // sorted by name, not kept in the order given.
        QCOMPARE(labels({project("b", "B"), project("a1", "A"), project("a2", "A")}),
                 (QStringList {"A 1=a1", "A 2=a2", "B=b"}));
        // Digits are compared as numbers: character by character, 项目10 would come before 项目2.
        QCOMPARE(labels({project("p10", "项目10"), project("p2", "项目2")}),
                 (QStringList {"项目2=p2", "项目10=p10"}));
        // Only the exact ended words leave the list; waiting projects stay.
        QCOMPARE(labels({project("x", "X", "已终止"), project("y", "Y", "已结束 "),
                         project("z", "Z", "结束"), project("w", "W", "待启动")}),
                 (QStringList {"W=w", "Y=y"}));
        const QList<CreateAccountOption> options = CreateTaskForm::selectableAccounts(
            {project("p", "P", "合作中", "   "), project("q", "Q", "合作中", "周")});
        // A producer name of spaces counts as no producer, so such a project offers nobody to
        // assign.
        QVERIFY(!options.at(0).producer);
        QCOMPARE(options.at(1).producer->id, std::optional<QString>("m-producer"));
    }

    void pickingAProject()
    {
        const QList<AccountProject> choices {project("b", "B"), project("a1", "A"),
                                             project("a2", "A", "合作中", "周")};
        CreateTaskForm form(opened);
        form.isAccountPickerOpen = true;
        // The project is found by its label, and "A 2" exists only because two projects in this
        // list share the name A. The same list must therefore be given when the label is made and
        // when it is picked.
        form.pickAccount(QStringLiteral("A 2"), choices, std::nullopt);
        QCOMPARE(form.selectedAccount->id, QStringLiteral("a2"));
        QCOMPARE(form.selectedAccountLabel(choices), QStringLiteral("A 2"));
        QVERIFY(!form.isAccountPickerOpen);
        // Without a signed-in member the producer steps in; a chosen person stays.
        QCOMPARE(form.selectedAssignee->name, QStringLiteral("周"));
        form.pickAccount(QStringLiteral("B"), choices, person("m-1", "林"));
        QCOMPARE(form.selectedAssignee->name, QStringLiteral("周"));
        // A label no longer offered changes nothing; a project that left shows its name.
        form.pickAccount(QStringLiteral("C"), choices, std::nullopt);
        QCOMPARE(form.selectedAccount->id, QStringLiteral("b"));
        // B is no longer in the list, so there is no label to look up and the name kept in the
        // form is used instead.
        QCOMPARE(form.selectedAccountLabel({project("a1", "A")}), QStringLiteral("B"));

        CreateTaskForm signedIn(opened);
        // The default person is in place before the project is picked, so the producer 周 of that
        // project must not replace it.
        signedIn.applyDefaultAssignee(person("m-1", "林"));
        signedIn.pickAccount(QStringLiteral("A 2"), choices, person("m-1", "林"));
        QCOMPARE(signedIn.selectedAssignee->id, std::optional<QString>("m-1"));
    }

    void headline_data()
    {
        QTest::addColumn<CreateTaskKind>("kind");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("text");
        // One blank row still reads as one item. Otherwise only rows with a visible title count,
        // so the next case has three rows but says 2.
        QTest::newRow("fresh") << CreateTaskKind::Topic << QStringList {""} << "0315选题（1条）";
        QTest::newRow("two filled, one blank")
            << CreateTaskKind::Script << QStringList {"一", "  ", "二"} << "0315脚本（2条）";
        QTest::newRow("shoot") << CreateTaskKind::Shoot << QStringList {"一"} << "0315拍摄（1条）";
    }

    void headline()
    {
        QFETCH(CreateTaskKind, kind);
        QFETCH(QStringList, titles);
        QFETCH(QString, text);
        CreateTaskForm form(opened);
        form.selectKind(kind);
        // Drops the row a new form starts with, so that only the titles of the case are counted.
        form.subtasks.clear();
        for (const QString &title : titles)
            form.subtasks << CreateSubtask {.title = title};
        QCOMPARE(form.headline(QLocale(QLocale::Chinese, QLocale::China)), text);
    }

    void rowsStayWithinTheirLimits()
    {
        CreateTaskForm form(opened);
        // The form keeps at least one row: removing the only one does nothing.
        form.removeSubtask(0);
        QCOMPARE(form.subtasks.size(), 1);
        // One row plus 25 would be 26, so the size below shows that addSubtask stops quietly at
        // the maximum.
        for (int i = 0; i < 25; ++i)
            form.addSubtask();
        QCOMPARE(form.subtasks.size(), CreateTaskForm::maxQuantity);
        QVERIFY(!form.canAddSubtask());
        form.removeSubtask(3);
        QVERIFY(form.canAddSubtask());
        // A new row takes neither the shared deadline nor a person.
        form.hasDeadline = true;
        // Set directly rather than by toggling, which would also change the existing rows.
        form.splitTimes = true;
        form.addSubtask();
        QVERIFY(!form.subtasks.last().due);
        QVERIFY(!form.subtasks.last().assignee);
    }

    void splitPeople()
    {
        CreateTaskForm form(opened);
        form.addSubtask();
        form.applyAssignee(person("m-1", "林"));
        QCOMPARE(form.subtasks[1].assignee, std::optional(person("m-1", "林")));
        // Splitting empties the person in each row but keeps the shared one in selectedAssignee,
        // which is what comes back when splitting ends.
        form.toggleSplitWriters();
        QVERIFY(form.splitWriters);
        QVERIFY(!form.subtasks[0].assignee && !form.subtasks[1].assignee);
        form.pickSubtaskAssignee(form.subtasks[1].id, person("m-2", "周"));
        form.toggleSplitWriters();
        // The shared person wins over the rows' own.
        QCOMPARE(form.subtasks[1].assignee, std::optional(person("m-1", "林")));

        // With no shared person to return to, ending the split takes the one found in the rows,
        // m-2 from the second row, and gives it to both.
        form.selectedAssignee.reset();
        form.toggleSplitWriters();
        form.pickSubtaskAssignee(form.subtasks[1].id, person("m-2", "周"));
        form.toggleSplitWriters();
        QCOMPARE(form.selectedAssignee, std::optional(person("m-2", "周")));
        QCOMPARE(form.subtasks[0].assignee, std::optional(person("m-2", "周")));
        // Choosing the shared person overwrites every row.
        form.pickAssignee(person("m-3", "陈"));
        QCOMPARE(form.subtasks[0].assignee->id, std::optional<QString>("m-3"));
        QCOMPARE(form.subtasks[1].assignee->id, std::optional<QString>("m-3"));
    }

    void splitTimes()
    {
        const QDateTime t1 = shanghai(2027, 3, 16, 10), t2 = shanghai(2027, 3, 17, 18);
        CreateTaskForm form(opened);
        form.addSubtask();
        form.addSubtask();
        // No time anywhere: both ways change nothing.
        form.toggleSplitTimes();
        QVERIFY(!form.subtasks[0].due);
        form.toggleSplitTimes();
        QVERIFY(!form.hasDeadline);

        form.toggleSplitTimes();
        // The row has no time yet, so opening its picker gives it the proposed t1 straight away.
        form.openSubtaskDeadlinePicker(form.subtasks[1].id, t1);
        QCOMPARE(form.subtasks[1].due, std::optional(t1));
        form.setSubtaskDue(form.subtasks[1].id, t2);
        // The form's deadline follows the time last set in a row, but hasDeadline stays false
        // while the times are split. Ending the split turns t2 into the shared deadline and copies
        // it to the three rows.
        QCOMPARE(form.deadline, t2);
        QVERIFY(!form.hasDeadline);
        form.toggleSplitTimes();
        QVERIFY(form.hasDeadline);
        for (const CreateSubtask &row : form.subtasks)
            QCOMPARE(row.due, std::optional(t2));

        // With a shared deadline, switching on fills only rows without a time.
        form.subtasks[2].due.reset();
        // Changing the field alone leaves t2 in the first two rows, so a time that was kept can be
        // told from one filled in with t1.
        form.deadline = t1;
        form.toggleSplitTimes();
        QCOMPARE(form.subtasks[0].due, std::optional(t2));
        QCOMPARE(form.subtasks[2].due, std::optional(t1));
    }

    void deadlinePopover()
    {
        CreateTaskForm form(opened);
        const QDateTime later = opened.addSecs(600);
        // The first opening adopts the proposed time, and closing the picker confirms it as the
        // deadline. Once there is one, reopening with a later proposal must not move it.
        form.openDeadlinePicker(later);
        QCOMPARE(form.deadline, later);
        form.deadlinePickerChanged(false);
        QVERIFY(form.hasDeadline);
        form.openDeadlinePicker(later.addSecs(600));
        QCOMPARE(form.deadline, later);
    }

    void validation_data()
    {
        // The number selects the case in the switch of validation, so both lists have to change
        // together. An empty message means the form passes.
        QTest::addColumn<int>("breakage");
        QTest::addColumn<QString>("message");
        QTest::newRow("complete") << 0 << "";
        QTest::newRow("no kind") << 1 << "先选任务类型";
        QTest::newRow("no project") << 2 << "先选一个项目";
        QTest::newRow("project ended after it was chosen")
            << 3 << "项目已结束或不可选，请重新选择所属项目";
        QTest::newRow("project gone from the choices")
            << 4 << "项目已结束或不可选，请重新选择所属项目";
        QTest::newRow("shared person without id") << 5 << "先选本任务负责人";
        QTest::newRow("split: a filled row without a person") << 6 << "先选本任务负责人";
        QTest::newRow("split: a blank row needs no person") << 7 << "";
        QTest::newRow("no deadline") << 8 << "请选择截止时间";
        QTest::newRow("split: a filled row without a time") << 9 << "请选择截止时间";
        QTest::newRow("nothing filled") << 10 << "请先填写脚本";
        QTest::newRow("split, nothing filled") << 11 << "请先填写脚本";
        QTest::newRow("no script link") << 12 << "请先挂脚本链接";
        QTest::newRow("not a link") << 13 << "请粘贴链接";
        QTest::newRow("a topic ignores the link") << 14 << "";
    }

    void validation()
    {
        QFETCH(int, breakage);
        QFETCH(QString, message);
        QList<AccountProject> choices {project("p-1", "甲")};
        CreateTaskForm form = completeForm(choices, CreateTaskKind::Script);
        switch (breakage) {
        case 1:
            // Some cases break two things to fix which message comes first. Here kind and project
            // are both missing and the kind is reported. Likewise case 5 puts the person before
            // the deadline, case 8 the deadline before the link, and case 10 the title before the
            // link.
            form.selectedKind.reset();
            form.selectedAccount.reset();
            break;
        case 2:
            form.selectedAccount.reset();
            break;
        case 3:
            // Changed after the form took its project, so validation has to look at the list it is
            // given and not only at what was chosen.
            choices[0].cooperationStatus = QStringLiteral("已结束");
            break;
        case 4:
            choices = {project("p-2", "乙")};
            break;
        case 5:
            form.selectedAssignee = person("  ", "林");
            form.hasDeadline = false;
            break;
        case 6:
            form.addSubtask();
            form.subtasks[1].title = QStringLiteral("B");
            // Splitting clears the people, and only the first row gets one again. The second has a
            // title and so needs a person; in the next case its title is only white space and it
            // is passed over.
            form.toggleSplitWriters();
            form.pickSubtaskAssignee(form.subtasks[0].id, person("m-1", "林"));
            break;
        case 7:
            form.addSubtask();
            form.subtasks[1].title = QStringLiteral(" \n ");
            form.toggleSplitWriters();
            form.pickSubtaskAssignee(form.subtasks[0].id, person("m-1", "林"));
            break;
        case 8:
            form.hasDeadline = false;
            form.draftScript.clear();
            break;
        case 9:
            form.addSubtask();
            form.subtasks[1].title = QStringLiteral("B");
            form.hasDeadline = false;
            // The shared deadline is switched off first, so splitting has no time to hand out and
            // the titled second row is left without one.
            form.toggleSplitTimes();
            form.setSubtaskDue(form.subtasks[0].id, opened);
            break;
        case 10:
            form.subtasks[0].title = QStringLiteral("   ");
            form.draftScript.clear();
            break;
        case 11:
            // With no titled row, the split checks find nobody and no time to ask for, and the
            // missing title is what gets reported.
            form.subtasks[0].title.clear();
            form.toggleSplitWriters();
            form.toggleSplitTimes();
            form.hasDeadline = false;
            break;
        case 12:
            form.draftScript = QStringLiteral("  ");
            break;
        case 13:
            form.draftScript = QStringLiteral("ftp://example.com/s");
            break;
        case 14:
            // The text is no link at all, but only matters for kinds that need a script.
            form.selectKind(CreateTaskKind::Topic);
            form.draftScript = QStringLiteral("随便写的字");
            break;
        default:
            break;
        }
        // No error becomes an empty string, which equals the empty message in the table.
        QCOMPARE(form.validate(choices).value_or(QString()), message);
    }

    void sentLink()
    {
        const QList<AccountProject> choices {project("p-1", "甲")};
        CreateTaskForm form = completeForm(choices, CreateTaskKind::Script);
        QCOMPARE(form.scriptLinkToSend(), std::optional<QString>("https://docs.example.com/s/1"));
        // The draft text is still in the form; the change of kind alone keeps it from being sent.
        form.selectKind(CreateTaskKind::Edit);
        QVERIFY(!form.scriptLinkToSend());
    }

    void hintFollowsTheForm()
    {
        const QList<AccountProject> choices {project("p-1", "甲")};
        CreateTaskForm form = completeForm(choices);
        form.hasDeadline = false;
        // The deadline is already missing, but nothing is shown until showsBlockingHint is set.
        // From then on the hint follows the form and goes once the deadline is back.
        QVERIFY(!form.hintText(choices));
        form.showsBlockingHint = true;
        QCOMPARE(form.hintText(choices), std::optional<QString>("请选择截止时间"));
        form.hasDeadline = true;
        QVERIFY(!form.hintText(choices));
        form.writeHint = QStringLiteral("添加未确认");
        QCOMPARE(form.hintText(choices), form.writeHint);
        // Topic is already the kind, so choosing it again is enough to clear both hints.
        form.selectKind(CreateTaskKind::Topic);
        QVERIFY(!form.showsBlockingHint && !form.writeHint);
    }
};

// No GUI application is started, since the form is tested without its widgets.
QTEST_GUILESS_MAIN(CreateTaskFormTest)
#include "tst_CreateTaskForm.moc"
