/*
 * Builds the widgets of one subtask row once, then fills them from a CreateSubtask each time
 * render is called. Edits travel the other way: typing and clicks become signals carrying m_id,
 * and the row does not change its own data. m_id stays the same for the life of the row, while the
 * number in the object names follows the row's current position. The due, person and delete
 * buttons are kept throughout and are shown or hidden by render.
 */
#include "CreateSubtaskRow.h"

#include "AvatarPalette.h"
#include "DateTexts.h"
#include "KelvraAvatar.h"
#include "KelvraLineField.h"
#include "Localizer.h"
#include "OpacityFade.h"
#include "Palette.h"
#include "PlainSymbolButton.h"
#include "PressScaleButton.h"
#include "SoftTimeCapsule.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QStackedWidget>

CreateSubtaskRow::CreateSubtaskRow(const QUuid &id, const Clock &clock, QWidget *parent)
    : QWidget(parent)
    , m_id(id)
    , m_clock(clock)
{
    setFixedHeight(48);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 0, 12, 0);
    layout->setSpacing(12);
    m_title = new KelvraLineField(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "子任务内容")),
                                  QString(), this);
    // textEdited fires for the user's typing but not for setText, so render can fill the field
    // without sending the text back as an edit.
    connect(m_title, &QLineEdit::textEdited, this,
            [this](const QString &text) { emit titleEdited(m_id, text); });
    // Return leaves the field; focus does not move on to another row.
    connect(m_title, &QLineEdit::returnPressed, m_title, [this] { m_title->clearFocus(); });
    layout->addWidget(m_title, 1);

    m_dueCapsule = new SoftTimeCapsule;
    m_due = new PressScaleButton(PressScaleButton::Style::TaskButtonStyle, m_dueCapsule, this);
    // Fixed in both directions, so the button takes the size it hints and the title field, with
    // its stretch of 1, gets the rest of the row.
    m_due->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_due, &QAbstractButton::clicked, this,
            [this] { emit deadlineRequested(m_id, m_due); });
    layout->addWidget(m_due);

    m_personFace = new QStackedWidget;
    m_personFace->setFixedSize(32, 32);
    auto *plus = new PlainSymbolButton(QStringLiteral("plus"), 12, QSize(32, 32));
    plus->setSymbolColor(Palette::dangerRed());
    plus->setSymbolWeight(1.45);
    plus->setBackdropColor(Palette::withOpacity(Palette::inkColor(), 0.08));
    // The plus is itself a button and would take the click; letting mouse events through leaves
    // them to the person button around it. The avatar is set up the same way.
    plus->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The order matters: the plus becomes page 0 and the avatar page 1, and render picks the page
    // by these numbers.
    m_personFace->addWidget(plus);
    m_avatar = new KelvraAvatar;
    m_avatar->setAvatarSize(32);
    m_avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_personFace->addWidget(m_avatar);
    auto *person
        = new PressScaleButton(PressScaleButton::Style::TaskButtonStyle, m_personFace, this);
    m_person = person;
    connect(m_person, &QAbstractButton::clicked, this,
            [this] { emit personRequested(m_id, m_person); });
    layout->addWidget(m_person);

    m_delete = new PlainSymbolButton(QStringLiteral("minus.circle.fill"), 22, QSize(28, 28), this);
    m_delete->setSymbolColor(Palette::withOpacity(Palette::inkColor(), 0.22));
    connect(m_delete, &QAbstractButton::clicked, this, [this] { emit deleteRequested(m_id); });
    layout->addWidget(m_delete);
}

QAbstractButton *CreateSubtaskRow::deadlineButton() const
{
    return m_due;
}

QAbstractButton *CreateSubtaskRow::personButton() const
{
    return m_person;
}

QAbstractButton *CreateSubtaskRow::deleteButton() const
{
    return m_delete;
}

void CreateSubtaskRow::render(const CreateSubtask &row, qsizetype index, const QString &kindWord,
                              bool splitTimes, bool splitWriters, bool deletable,
                              const std::optional<Motion::Curve> &curve)
{
    // Numbers start at 1 and are given afresh on each call: when the first row is deleted, the
    // second is rendered with index 0 and its title field becomes createTaskSubtask-1.
    const QString number = QString::number(index + 1);
    setObjectName(QStringLiteral("createTaskSubtaskRow-") + number);
    m_title->setObjectName(QStringLiteral("createTaskSubtask-") + number);
    m_title->setAccessibleName(Localizer::text(kindWord) + QLatin1Char(' ') + number);
    // While the user types, the text usually comes back unchanged. Setting it again would throw
    // the cursor to the end of the field and clear its undo history.
    if (m_title->text() != row.title)
        m_title->setText(row.title);

    OpacityFade::setShown(m_due, splitTimes, curve);
    const QString dueText = row.due
        ? DateTexts::chineseRelativeDateTimeText(*row.due, m_clock)
        : Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "未定时")));
    m_dueCapsule->setText(dueText);
    // The chip's width depends on its text, so the layout has to ask for the size hint again.
    m_due->updateGeometry();
    m_due->setObjectName(QStringLiteral("createTaskSubtaskDue-") + number);
    m_due->setAccessibleName(
        row.due
            ? Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "截止时间 "))) + dueText
            : Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "设置时间"))));

    OpacityFade::setShown(m_person, splitWriters, curve);
    m_person->setObjectName(QStringLiteral("createTaskSubtaskPerson-") + number);
    // A name made up of spaces counts as no person: the plus is shown and the label asks for a
    // choice.
    const QString name = row.assignee ? row.assignee->name.trimmed() : QString();
    m_personFace->setCurrentIndex(name.isEmpty() ? 0 : 1);
    if (!name.isEmpty()) {
        // The avatar's fallback colour is keyed by the person's id, or by the name when the id is
        // absent or blank, so an id of two spaces gives the name as key.
        const QString id = row.assignee->id.value_or(QString()).trimmed();
        m_avatar->setUrl(row.assignee->avatarUrl);
        m_avatar->setInitial(name.left(1));
        m_avatar->setFallback(
            AvatarPalette::avatarPaletteColor(id.isEmpty() ? name : id, row.assignee->avatarColor));
    }
    m_person->setAccessibleName(
        name.isEmpty()
            ? Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "选择负责人")))
            : Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "负责人 "))) + name);

    // The caller decides whether the row may be deleted; the row does not know how many others
    // there are.
    OpacityFade::setShown(m_delete, deletable, curve);
    m_delete->setObjectName(QStringLiteral("createTaskSubtaskDelete-") + number);
    m_delete->setAccessibleName(Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "删除")))
                                + Localizer::text(kindWord));
}

void CreateSubtaskRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Drawn by the row itself as a faint rounded panel beneath its child widgets.
    shape.addRoundedRect(QRectF(rect()), 12, 12);
    painter.fillPath(shape, Palette::withOpacity(Palette::inkColor(), 0.045));
}
