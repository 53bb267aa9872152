/*
 * Holds the rules behind a company's staff pages as free functions without shared state: who
 * belongs to which department, what a member's row shows, where a member can be moved and which
 * invites are listed. groupedDepartmentId is the base for membership, counts and the department
 * shown in a row. The functions work on the lists and accounts passed in and return new values,
 * and several fall back to the signed-in account for details missing from that member's own
 * record.
 */
#include "OrganisationRules.h"

#include "KelvraAccount.h"

#include <QRegularExpression>

namespace OrganisationRules {

// A super member is ungrouped even when the record names a department, and an empty id counts as
// none.
std::optional<QString> groupedDepartmentId(const AppStaffRecord &member)
{
    if (member.isSuper || !member.departmentId || member.departmentId->isEmpty())
        return std::nullopt;
    return member.departmentId;
}

bool belongsTo(const AppStaffRecord &member, const CompanyNode &node)
{
    // An ungrouped member yields nullopt, which equals no node that names a department, so such
    // members are found under the all node only.
    return node.isAll() || groupedDepartmentId(member) == node.departmentId;
}

QList<AppStaffRecord> membersOf(const QList<AppStaffRecord> &rows, const CompanyNode &node)
{
    if (node.isAll())
        return rows;
    QList<AppStaffRecord> members;
    for (const AppStaffRecord &row : rows) {
        if (belongsTo(row, node))
            members << row;
    }
    return members;
}

qsizetype memberCount(const QList<AppStaffRecord> &rows, const CompanyNode &node)
{
    if (node.isAll())
        return rows.size();
    return std::count_if(rows.cbegin(), rows.cend(),
                         [&node](const AppStaffRecord &row) { return belongsTo(row, node); });
}

QList<AppDepartment> rootDepartments(const QList<AppDepartment> &departments)
{
    QList<AppDepartment> roots;
    for (const AppDepartment &department : departments) {
        if (!department.parentId || department.parentId->isEmpty())
            roots << department;
    }
    return roots;
}

QList<AppDepartment> childDepartments(const QList<AppDepartment> &departments, const QString &id)
{
    QList<AppDepartment> children;
    for (const AppDepartment &department : departments) {
        if (department.parentId && *department.parentId == id)
            children << department;
    }
    return children;
}

// Walks two levels: each root is followed by its direct children, both in the order of the given
// list. A department below a child gets no item.
QList<TreeItem> treeItems(const QList<AppDepartment> &departments)
{
    QList<TreeItem> items {{QStringLiteral("all"),
                            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "全员")), CompanyNode::all(),
                            0}};
    for (const AppDepartment &root : rootDepartments(departments)) {
        items << TreeItem {root.id, root.name, CompanyNode::department(root.id), 0};
        for (const AppDepartment &child : childDepartments(departments, root.id))
            items << TreeItem {child.id, child.name, CompanyNode::department(child.id),
                               childIndent};
    }
    return items;
}

QString nextDepartmentName(const QList<AppDepartment> &departments, const QString &format)
{
    QSet<QString> taken;
    for (const AppDepartment &department : departments)
        taken.insert(department.name);
    // Removes the gap left when the number is empty. Only spaces and tabs at the ends go; other
    // white space stays.
    const auto trimmedOfSpaces = [](QString text) {
        const auto isSpace = [](QChar c) { return c == u' ' || c == u'\t'; };
        qsizetype start = 0;
        while (start < text.size() && isSpace(text.at(start)))
            ++start;
        qsizetype end = text.size();
        while (end > start && isSpace(text.at(end - 1)))
            --end;
        return text.mid(start, end - start);
    };
    // With the format "Team %@" the first candidate is "Team", then "Team 2", "Team 3" and so on.
    // The loop ends only because the number makes candidates differ, so the format must contain
    // %@.
    for (qsizetype n = 1;; ++n) {
        QString candidate = format;
        candidate.replace(QStringLiteral("%@"), n == 1 ? QString() : QString::number(n));
        candidate = trimmedOfSpaces(candidate);
        if (!taken.contains(candidate))
            return candidate;
    }
}

std::optional<QString> normalizedInvitePhone(const QString &text)
{
    QString phone = text.trimmed();
    // Separators go before the prefix test, so "+86 138-0000-0000" becomes "+8613800000000" and
    // then "13800000000", which the pattern accepts.
    phone.remove(QLatin1Char(' '));
    phone.remove(QLatin1Char('-'));
    if (phone.startsWith(QLatin1String("+86")))
        phone = phone.mid(3);
    static const QRegularExpression pattern(QStringLiteral("^1[3-9][0-9]{9}$"));
    if (!pattern.match(phone).hasMatch())
        return std::nullopt;
    return phone;
}

// Compares with the openId, not the accountId. A true result implies that the account is set,
// which lets the callers below dereference it without a further check.
bool isSignedInMember(const AppStaffRecord &member, const std::optional<KelvraAccount> &account)
{
    return account && member.id == account->openId;
}

QString jobLabel(const AppStaffRecord &member)
{
    if (member.isSuper) {
        // For a super member the title 编导 counts as unset, just like an empty one; other members
        // keep it. The fallback words are translation keys, returned untranslated.
        if (!member.title.isEmpty() && member.title != QStringLiteral("编导"))
            return member.title;
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "创始人"));
    }
    const QString title = member.title.trimmed();
    return title.isEmpty() ? QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "无")) : title;
}

// The account's address stands in only on the signed-in member's own row, and only when the record
// has none but white space.
QString emailLine(const AppStaffRecord &member, const std::optional<KelvraAccount> &account)
{
    const QString email = member.email.trimmed();
    if (email.isEmpty() && isSignedInMember(member, account))
        return account->email.trimmed();
    return email;
}

// The record's picture wins over the account's. For the signed-in member the account's value is
// passed on as it is, so it can be absent as well.
std::optional<QString> avatarURL(const AppStaffRecord &member,
                                 const std::optional<KelvraAccount> &account)
{
    if (member.avatarUrl && !member.avatarUrl->isEmpty())
        return member.avatarUrl;
    if (isSignedInMember(member, account))
        return account->avatarUrl;
    return std::nullopt;
}

QString avatarColor(const AppStaffRecord &member, const std::optional<KelvraAccount> &account)
{
    if (!member.avatarColor.isEmpty())
        return member.avatarColor;
    return isSignedInMember(member, account) ? account->avatarColor : QString();
}

std::optional<QString> departmentName(const AppStaffRecord &member, const CompanyNode &node,
                                      const QList<AppDepartment> &departments)
{
    // Inside a department each row would repeat the same name, so it is given in the all node
    // only.
    if (!node.isAll())
        return std::nullopt;
    const std::optional<QString> grouped = groupedDepartmentId(member);
    if (!grouped)
        return std::nullopt;
    for (const AppDepartment &department : departments) {
        if (department.id == *grouped)
            return department.name;
    }
    // The member's department is not in the given list.
    return std::nullopt;
}

QString rowAccessibilityLabel(const QString &name, const std::optional<QString> &department,
                              const QString &job, const QString &email)
{
    QStringList parts;
    // Blank parts are left out before joining, so a member without a department gives
    // "name，job，email" with no doubled separator.
    for (const QString &part : {name, department.value_or(QString()), job, email}) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            parts << trimmed;
    }
    return parts.join(QStringLiteral("，"));
}

bool canLeave(const AppStaffRecord &member, const std::optional<KelvraAccount> &account)
{
    if (member.isSuper)
        return false;
    // Without an account nobody matches, so only the super rule limits the answer.
    return !isSignedInMember(member, account);
}

QList<MoveTarget> moveTargets(const QList<AppDepartment> &departments, const CompanyNode &node)
{
    // The 全员 target carries nullopt, meaning no department. It is offered from every node, while
    // the department being viewed is left out below.
    QList<MoveTarget> targets {{QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "全员")), std::nullopt}};
    for (const AppDepartment &department : departments) {
        if (node.departmentId && *node.departmentId == department.id)
            continue;
        targets << MoveTarget {department.name, department.id};
    }
    return targets;
}

bool needsMove(const AppStaffRecord &member, const std::optional<QString> &target)
{
    // Absent and empty ids compare as equal, so sending a member without a department to 全员 is not
    // a move.
    return member.departmentId.value_or(QString()) != target.value_or(QString());
}

QString joinCodeOf(const QString &companyCode, const QString &accountCode,
                   const QList<AppInvite> &invites)
{
    if (!companyCode.isEmpty())
        return companyCode;
    if (!accountCode.isEmpty())
        return accountCode;
    for (const AppInvite &invite : invites) {
        // An invite bound to neither email nor phone is open to use as a join code. listedInvites
        // keeps exactly the others, so the two tests must stay opposites.
        if (invite.email.isEmpty() && invite.phone.isEmpty())
            return invite.code;
    }
    return {};
}

QList<AppInvite> listedInvites(const QList<AppInvite> &invites)
{
    QList<AppInvite> listed;
    for (const AppInvite &invite : invites) {
        if (!invite.email.isEmpty() || !invite.phone.isEmpty())
            listed << invite;
    }
    return listed;
}

QString inviteMainLine(const AppInvite &invite)
{
    if (!invite.name.isEmpty())
        return invite.name;
    if (!invite.phone.isEmpty())
        return invite.phone;
    // Shown as written in every language.
    return QStringLiteral("未绑定手机号");
}

// Codes identify invites: a known code is replaced at its position, a new one goes to the front.
// The list is taken by value, so the caller's own stays unchanged.
QList<AppInvite> withInvite(QList<AppInvite> invites, const AppInvite &invite)
{
    for (AppInvite &held : invites) {
        if (held.code == invite.code) {
            held = invite;
            return invites;
        }
    }
    invites.prepend(invite);
    return invites;
}

// A successor chosen while there are no projects is dropped, and the producers map is ignored
// unless split is set. The two are independent, so both can be filled.
LeaveChoice leaveChoice(qsizetype projectCount, const QString &successorId, bool split,
                        const QMap<QString, QString> &producers)
{
    LeaveChoice choice;
    if (projectCount > 0)
        choice.assigneeId = successorId;
    if (split)
        choice.projectProducers = producers;
    return choice;
}

AppStaffRecord staffFormRecord(const AppStaffRecord &member)
{
    AppStaffRecord record = member;
    // Keeps the form in line with groupedDepartmentId, which gives super members no department.
    if (record.isSuper)
        record.departmentId.reset();
    // When present, the raw permission value replaces the record's own.
    if (record.permissionRaw.allowed)
        record.allowed = *record.permissionRaw.allowed;
    return record;
}

bool showsRegisteredEmail(const AppStaffRecord &member, const std::optional<KelvraAccount> &account)
{
    // The viewer must be super and the member must not be. Imported data then suffices for any
    // such member; otherwise the member's id decides.
    return account && account->isSuper && !member.isSuper
        && (account->importedData || member.id.startsWith(QLatin1String("ou_")));
}

QString asciiOnly(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    // Goes by code point and drops what lies above 127 without a replacement: "añb" becomes "ab".
    for (const char32_t scalar : text.toUcs4()) {
        if (scalar <= 127)
            kept += QChar(char16_t(scalar));
    }
    return kept;
}

QString departmentDeleteMessageKey(bool hasChildren, qsizetype memberCount)
{
    // Child departments take precedence over members, so their message appears even when the
    // department also has staff.
    if (hasChildren)
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "先去掉下级部门。删除后不能恢复。"));
    if (memberCount == 0)
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "删除后不能恢复。"));
    // The %lld is still in the returned key; the caller has to fill in the member count.
    return QStringLiteral(
        QT_TRANSLATE_N_NOOP("Kelvra", "会把%lld人转到「全员」，再删除这个部门。删除后不能恢复。"));
}

} // namespace OrganisationRules
