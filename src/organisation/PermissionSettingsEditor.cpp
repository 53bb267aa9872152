/*
 * Builds the groups of permission rows once, then redraws the marks whenever the rights or the
 * owner flag change. The constructor goes through the lists given by `PermissionBox`, makes each
 * line with `row` and wraps the lines in a titled card with `group`; `row` also collects the check
 * boxes in `m_boxes`. Both setters store their value and call `refresh`, which works out the state
 * of each box from the two together. A click leaves the stored rights alone and is passed on as
 * `boxClicked`, so the mark moves once the receiver calls `setPermissions` with new rights.
 */
#include "PermissionSettingsEditor.h"

#include "KelvraFonts.h"
#include "KitText.h"
#include "LanguageFollower.h"
#include "Palette.h"
#include "PermissionCheckBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr int editorGroupGap = 28;
constexpr int editorRowHeight = 52;
constexpr int editorIndent = 16;

// The white card of a group: radius 20, 16 on the sides, 8 above and below.
class GroupCard : public QWidget
{
public:
    explicit GroupCard(QWidget *parent)
        : QWidget(parent)
    { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 20, 20);
        painter.fillPath(path, Palette::surfaceWhite());
    }
};

// A divider of the rows at 0.2.
class RowDivider : public QWidget
{
public:
    explicit RowDivider(QWidget *parent)
        : QWidget(parent)
    {
        setFixedHeight(1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The product gives an ink opacity of 0.1.
        painter.fillRect(rect(), Palette::withOpacity(Palette::inkColor(), 0.2 * 0.5));
    }
};

// The key is a `QString` captured by value, so the label can look it up again later even if the
// caller's string is gone.
QLabel *followedLabel(const QString &key, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(KelvraFonts::system(13, QFont::Medium));
    LanguageFollower::follow(label, [label, key] { label->setText(kitText(key)); });
    return label;
}

} // namespace

PermissionSettingsEditor::PermissionSettingsEditor(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("permissionEditor"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(editorGroupGap);

    // The rows are created first as children of the editor; `group` then moves them into its card.
    // The order of the blocks here is the order on screen and also the order of `boxes()`.
    QList<QWidget *> pages;
    // Each page and field row holds its read box before its edit box, while the delete and review
    // rows have a single box and no divider.
    for (PermissionModule module : PermissionBox::pageModules())
        pages << row(permissionModuleTitle(module),
                     PermissionBox::isIndented(module) ? editorIndent : 0,
                     {PermissionBox::read(module), PermissionBox::edit(module)}, true);
    layout->addWidget(group(QT_TRANSLATE_NOOP("Kelvra", "页面权限"), pages));
    QList<QWidget *> fields;
    for (PermissionField field : PermissionBox::fieldRows())
        fields << row(permissionFieldTitle(field), 0,
                      {PermissionBox::fieldRead(field), PermissionBox::fieldEdit(field)}, true);
    layout->addWidget(group(QT_TRANSLATE_NOOP("Kelvra", "字段权限"), fields));
    QList<QWidget *> deletes;
    for (PermissionDeleteTarget target : allPermissionDeleteTargets())
        deletes << row(permissionDeleteTargetTitle(target), 0, {PermissionBox::deletion(target)},
                       false);
    layout->addWidget(group(QT_TRANSLATE_NOOP("Kelvra", "删除权限"), deletes));
    layout->addWidget(group(QT_TRANSLATE_NOOP("Kelvra", "审核权限"),
                            {row(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "作品审核")), 0,
                                 {PermissionBox::review()}, false)}));
    // Has to come last, as it works on `m_boxes`, which the `row` calls above have filled. It
    // gives the boxes their state for default rights before the first `setPermissions`.
    refresh();
}

// A title above a white card. The spacing inside the card is zero because the rows bring their own
// height and dividers.
QWidget *PermissionSettingsEditor::group(const char *titleKey, const QList<QWidget *> &rows)
{
    auto *block = new QWidget(this);
    auto *layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    QLabel *title = followedLabel(QString::fromUtf8(titleKey), block);
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, Palette::mutedInkColor());
    title->setPalette(palette);
    layout->addWidget(title);
    auto *card = new GroupCard(block);
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(16, 8, 16, 8);
    cardLayout->setSpacing(0);
    for (QWidget *each : rows) {
        // Takes the row from the editor, so that it is laid out and deleted with the card.
        each->setParent(card);
        cardLayout->addWidget(each);
    }
    layout->addWidget(card);
    return block;
}

// The holder stacks the line and its optional divider, so `group` can treat them as one widget.
// `inset` moves the title alone to the right; the boxes stay aligned with those of the other rows.
QWidget *PermissionSettingsEditor::row(const QString &titleKey, int inset,
                                       const QList<PermissionBox> &boxes, bool divided)
{
    auto *holder = new QWidget(this);
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *line = new QWidget(holder);
    line->setMinimumHeight(editorRowHeight);
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    QLabel *title = followedLabel(titleKey, line);
    title->setContentsMargins(inset, 0, 0, 0);
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, Palette::inkColor());
    title->setPalette(palette);
    // The title takes the free width, which puts the boxes at the right edge.
    layout->addWidget(title, 1);
    for (const PermissionBox &box : boxes) {
        auto *check = new PermissionCheckBox(box, line);
        // `box` is captured by copy because the loop's reference points into a list that may not
        // outlive this call. The owner flag is checked at the time of the click, in addition to
        // the disabling done in `refresh`.
        connect(check, &QAbstractButton::clicked, this, [this, box] {
            if (!m_owner)
                emit boxClicked(box);
        });
        layout->addWidget(check);
        m_boxes << check;
    }
    column->addWidget(line);
    if (divided)
        column->addWidget(new RowDivider(holder));
    return holder;
}

// Searches by object name, which each check box takes from its identifier when it is made. Gives
// `nullptr` for an unknown identifier, so callers must check the result.
PermissionCheckBox *PermissionSettingsEditor::box(const QString &identifier) const
{
    for (PermissionCheckBox *each : m_boxes) {
        if (each->objectName() == identifier)
            return each;
    }
    return nullptr;
}

void PermissionSettingsEditor::setPermissions(const StaffPermissions &permissions)
{
    m_permissions = permissions;
    refresh();
}

void PermissionSettingsEditor::setOwner(bool owner)
{
    m_owner = owner;
    refresh();
}

void PermissionSettingsEditor::refresh()
{
    for (PermissionCheckBox *check : std::as_const(m_boxes)) {
        const PermissionBox &box = check->box();
        check->setMarked(box.isChecked(m_permissions));
        // What the rights allow is kept apart from the owner flag, since fading depends on the
        // rights alone. For an owner, a delete box the rights allow is disabled but not faded and
        // is drawn at 0.5; one they do not allow is faded to 0.35.
        const bool enabled = box.isEnabled(m_permissions);
        check->setEnabled(!m_owner && enabled);
        check->setFaded(box.kind == PermissionBox::Kind::Delete && !enabled);
    }
}
