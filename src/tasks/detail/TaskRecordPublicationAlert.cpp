/*
 * Builds a small overlay with a link field and two buttons, and reports what the user does through
 * signals alone. Typing, cancelling and confirming are passed on to the owner, which can write the
 * link back through setLink. Texts are looked up once, while the widgets are built.
 */
#include "TaskRecordPublicationAlert.h"

#include "KelvraFonts.h"
#include "Localizer.h"
#include "MacFormActionButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Callers wrap the literal in QT_TRANSLATE_NOOP, which only marks it for extraction; the lookup
// itself happens here at run time.
QString t(const char *key)
{
    return Localizer::text(QString::fromUtf8(key));
}

} // namespace

// The content widget has to exist before the base class is constructed, so this constructor
// creates it and delegates, giving the base and the layout the same pointer.
TaskRecordPublicationAlert::TaskRecordPublicationAlert(QWidget *parent)
    : TaskRecordPublicationAlert(new QWidget, parent)
{ }

TaskRecordPublicationAlert::TaskRecordPublicationAlert(QWidget *content, QWidget *parent)
    : MacOverlayHost(
        content, Options {360, std::nullopt, true, {}}, [this] { emit cancelled(); }, parent)
{
    setObjectName(QStringLiteral("taskRecordPublicationAlert"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(12);
    auto *title = new QLabel(t(QT_TRANSLATE_NOOP("Kelvra", "记录发布")), content);
    title->setFont(KelvraFonts::system(15, QFont::DemiBold));
    title->setAlignment(Qt::AlignCenter);
    auto *message = new QLabel(
        t(QT_TRANSLATE_NOOP("Kelvra", "粘贴已经发布的内容链接，保存后会完成这条任务。")), content);
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignCenter);
    m_field = new QLineEdit(content);
    m_field->setObjectName(QStringLiteral("taskRecordPublicationLink"));
    m_field->setPlaceholderText(t(QT_TRANSLATE_NOOP("Kelvra", "发布链接")));
    auto *buttons = new QHBoxLayout;
    auto *cancel = new MacFormActionButton(t(QT_TRANSLATE_NOOP("Kelvra", "取消")), false, false, 44,
                                           content);
    auto *save = new MacFormActionButton(t(QT_TRANSLATE_NOOP("Kelvra", "记录发布")), true, false,
                                         44, content);
    save->setObjectName(QStringLiteral("taskRecordPublicationSave"));
    buttons->addWidget(cancel);
    buttons->addWidget(save);
    layout->addWidget(title);
    layout->addWidget(message);
    layout->addWidget(m_field);
    layout->addLayout(buttons);
    // textEdited fires for the user's edits only, not for setText, so a link written by setLink is
    // not reported back as an edit.
    connect(m_field, &QLineEdit::textEdited, this, &TaskRecordPublicationAlert::linkEdited);
    connect(cancel, &QAbstractButton::clicked, this, &TaskRecordPublicationAlert::cancelled);
    connect(save, &QAbstractButton::clicked, this, &TaskRecordPublicationAlert::confirmed);
}

void TaskRecordPublicationAlert::setLink(const QString &link)
{
    // setText moves the cursor to the end even for equal text. Skipping it keeps the cursor in
    // place when the owner writes back what was just typed.
    if (m_field->text() != link)
        m_field->setText(link);
}
