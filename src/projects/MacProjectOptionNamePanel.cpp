/*
 * Lets the user type a name and reports what happens through nameEdited, cancelled and confirmed;
 * the owner does the writing and answers through setName(), setBusy() and setFeedback(). Whether
 * the name can be confirmed depends on the busy flag and the field's text, so each method that
 * changes one of them ends in refreshConfirm(). The header's close button, the cancel button and
 * Escape all lead to cancelled.
 */
#include "MacProjectOptionNamePanel.h"

#include "FormTextFieldRow.h"
#include "KelvraFeedback.h"
#include "KitMetrics.h"
#include "KitText.h"
#include "MacFormActionButton.h"
#include "OverlayChromeHeader.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QShortcut>
#include <QVBoxLayout>

MacProjectOptionNamePanel::MacProjectOptionNamePanel(const QString &title, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("projectOptionNamePanel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_header = new OverlayChromeHeader(title, kitText(QT_TRANSLATE_NOOP("Kelvra", "关闭")) + title,
                                       true, nullptr, this);
    connect(m_header, &OverlayChromeHeader::closeRequested, this,
            &MacProjectOptionNamePanel::cancelled);
    layout->addWidget(m_header);

    auto *body = new QWidget(this);
    auto *bodyLayout = new QVBoxLayout(body);
    const int margin = KitMetrics::panelMargin;
    bodyLayout->setContentsMargins(margin, 0, margin, 0);
    bodyLayout->setSpacing(0);
    m_name = new FormTextFieldRow(kitText(QT_TRANSLATE_NOOP("Kelvra", "名称")),
                                  kitText(QT_TRANSLATE_NOOP("Kelvra", "请输入")), body);
    m_name->setObjectName(QStringLiteral("projectOptionName"));
    m_name->setMinimumHeight(52);
    // The owner hears of the edit first and may answer with setName(); the button is then judged
    // by the text that remains. The text is passed on as typed, with its outer spaces.
    connect(m_name, &FormTextFieldRow::textEdited, this, [this](const QString &text) {
        emit nameEdited(text);
        refreshConfirm();
    });
    bodyLayout->addWidget(m_name);
    m_feedback = KelvraFeedback::failureLine(QStringLiteral("projectOptionNameFeedback"), body);
    m_feedback->setContentsMargins(0, KitMetrics::tileSpacing, 0, 0);
    m_feedback->hide();
    bodyLayout->addWidget(m_feedback);
    layout->addWidget(body);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(margin, margin, margin, margin);
    buttons->setSpacing(KitMetrics::tileSpacing);
    m_cancel = new MacFormActionButton(kitText(QT_TRANSLATE_NOOP("Kelvra", "取消")), false, false,
                                       44, this);
    m_cancel->setObjectName(QStringLiteral("projectOptionNameCancel"));
    connect(m_cancel, &QAbstractButton::clicked, this, &MacProjectOptionNamePanel::cancelled);
    m_confirm = new MacFormActionButton(kitText(QT_TRANSLATE_NOOP("Kelvra", "确认")), true, false,
                                        44, this);
    m_confirm->setObjectName(QStringLiteral("projectOptionNameConfirm"));
    connect(m_confirm, &QAbstractButton::clicked, this, &MacProjectOptionNamePanel::confirmed);
    buttons->addWidget(m_cancel, 1);
    buttons->addWidget(m_confirm, 1);
    layout->addLayout(buttons);

    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape is held back while the write runs, as the header's close button is.
    connect(escape, &QShortcut::activated, this, [this] {
        if (!m_busy)
            emit cancelled();
    });
    // Return and the keypad's Enter are separate keys in Qt, so each needs its own shortcut. The
    // test on the button gives the keys the same conditions as a click: no blank name and no
    // second confirmation while busy.
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto *confirm = new QShortcut(QKeySequence(key), this);
        connect(confirm, &QShortcut::activated, this, [this] {
            if (m_confirm->isEnabled())
                emit confirmed();
        });
    }
    refreshConfirm();
}

// Writes to the field only when the text differs, because setting the same text again could move
// the cursor while the user types. The button is brought up to date in either case.
void MacProjectOptionNamePanel::setName(const QString &name)
{
    if (m_name->field()->text() != name)
        m_name->setText(name);
    refreshConfirm();
}

// m_busy is set first because refreshConfirm() reads it. That call comes last, so when the write
// ends the confirm button comes back only if the name is not blank.
void MacProjectOptionNamePanel::setBusy(bool busy)
{
    m_busy = busy;
    setEnabled(!busy);
    m_header->setCloseDisabled(busy);
    m_confirm->setText(busy ? kitText(QT_TRANSLATE_NOOP("Kelvra", "保存中…"))
                            : kitText(QT_TRANSLATE_NOOP("Kelvra", "确认")));
    m_confirm->setBusy(busy);
    refreshConfirm();
}

// An empty text hides the line, so it takes no room in the layout.
void MacProjectOptionNamePanel::setFeedback(const QString &feedback)
{
    m_feedback->setMessage(feedback);
    m_feedback->setVisible(!feedback.isEmpty());
}

// Trimming serves the test only: three spaces keep the button disabled, while " A " enables it and
// stays in the field unchanged.
void MacProjectOptionNamePanel::refreshConfirm()
{
    m_confirm->setEnabled(!m_busy && !m_name->field()->text().trimmed().isEmpty());
}
