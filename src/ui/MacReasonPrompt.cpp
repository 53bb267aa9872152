/*
 * Builds the reason form and sends each change of the text or the busy flag through refresh(),
 * which derives the enabled states and the confirm text from them. Buttons and keys only emit
 * cancelled() or confirmed(); what follows, including setting the busy flag, is up to the
 * receiver. An event filter on the field sees its keys before the editor does, so they obey the
 * same rules as keys that reach the form itself.
 */
#include "MacReasonPrompt.h"

#include "KelvraFeedback.h"
#include "KelvraFonts.h"
#include "Localizer.h"
#include "MacFormActionButton.h"
#include "Palette.h"
#include "PlainInputFieldStyle.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <QVBoxLayout>

MacReasonPrompt::MacReasonPrompt(const QString &title, int maxLength, const QString &busyTitle,
                                 QWidget *parent)
    : QWidget(parent)
    , m_maxLength(maxLength)
    , m_busyTitle(busyTitle)
{
    setObjectName(QStringLiteral("reasonPrompt"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(12);

    m_title = new QLabel(Localizer::text(title), this);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(KelvraFonts::system(11, QFont::Medium));
    QPalette titlePalette = m_title->palette();
    QColor titleColor = Palette::inkColor();
    titleColor.setAlphaF(0.46);
    titlePalette.setColor(QPalette::WindowText, titleColor);
    m_title->setPalette(titlePalette);
    layout->addWidget(m_title);

    m_field = new QPlainTextEdit(this);
    m_field->setObjectName(QStringLiteral("reasonPromptField"));
    m_field->setAccessibleName(Localizer::text(title));
    m_field->setPlaceholderText(
        Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "填写原因（最多%1字）")))
            .arg(maxLength));
    PlainInputFieldStyle::applyBoxed(m_field, 14);
    m_field->setMinimumHeight(112);
    m_field->installEventFilter(this);
    layout->addWidget(m_field);
    // Refreshes first, so a listener of reasonEdited() finds the confirm button up to date.
    connect(m_field, &QPlainTextEdit::textChanged, this, [this] {
        refresh();
        emit reasonEdited(m_field->toPlainText());
    });

    m_hint = new KelvraFeedback(this);
    m_hint->setObjectName(QStringLiteral("reasonPromptHint"));
    m_hint->setFont(KelvraFonts::system(12));
    m_hint->setTextColor(Palette::dangerRed());
    m_hint->hide();
    layout->addWidget(m_hint);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    m_cancel = new MacFormActionButton(
        Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "取消"))), false, false, 44,
        this);
    m_cancel->setObjectName(QStringLiteral("reasonPromptCancel"));
    m_confirm = new MacFormActionButton(
        Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "确认"))), true, true, 44, this);
    m_confirm->setObjectName(QStringLiteral("reasonPromptConfirm"));
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    layout->addLayout(buttons);
    connect(m_cancel, &QAbstractButton::clicked, this, [this] {
        if (!m_busy)
            emit cancelled();
    });
    // The click asks canConfirm() again, so the signal doesn't rest on the button's enabled state
    // alone.
    connect(m_confirm, &QAbstractButton::clicked, this, [this] {
        if (canConfirm())
            emit confirmed();
    });
    refresh();
}

QString MacReasonPrompt::reason() const
{
    return m_field->toPlainText();
}

void MacReasonPrompt::setReason(const QString &reason)
{
    if (m_field->toPlainText() == reason)
        return;
    // Blocks textChanged, so a text set by the caller isn't reported back as reasonEdited(). The
    // connected refresh() is blocked with it and has to be called here.
    const QSignalBlocker blocker(m_field);
    m_field->setPlainText(reason);
    refresh();
}

void MacReasonPrompt::setHint(const std::optional<QString> &hint)
{
    // No value hides the line; a value shows it, even an empty string.
    m_hint->setMessage(hint.value_or(QString()));
    m_hint->setVisible(hint.has_value());
}

void MacReasonPrompt::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    refresh();
}

bool MacReasonPrompt::acceptsReason(const QString &reason, int maxLength)
{
    const QString trimmed = reason.trimmed();
    if (trimmed.isEmpty())
        return false;
    // Counts grapheme clusters, not QChars, so an emoji stored as a surrogate pair counts once.
    // With a limit of 2, "abc" has boundaries at 1, 2 and 3; the third makes the count 3 and the
    // reason is refused. Spaces and line breaks inside the trimmed text count too.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, trimmed);
    int count = 0;
    while (finder.toNextBoundary() != -1) {
        if (++count > maxLength)
            return false;
    }
    return true;
}

bool MacReasonPrompt::canConfirm() const
{
    return !m_busy && acceptsReason(reason(), m_maxLength);
}

void MacReasonPrompt::refresh()
{
    m_field->setReadOnly(m_busy);
    m_field->setEnabled(!m_busy);
    m_cancel->setEnabled(!m_busy);
    m_confirm->setText(m_busy
                           ? Localizer::text(m_busyTitle)
                           : Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "确认"))));
    // Covers the busy flag as well, since canConfirm() is false while busy.
    m_confirm->setEnabled(canConfirm());
}

void MacReasonPrompt::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Waits for the event loop, so the focus is set once the show has been handled. With the field
    // as context object, the call is dropped if the field is destroyed first.
    QTimer::singleShot(0, m_field, [field = m_field] { field->setFocus(Qt::OtherFocusReason); });
}

bool MacReasonPrompt::handleKey(QKeyEvent *event)
{
    // Escape is used up while busy too, so it neither cancels nor travels on to a parent.
    if (event->key() == Qt::Key_Escape) {
        if (!m_busy)
            emit cancelled();
        return true;
    }
    // Return confirms; Shift+Return still breaks the line.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && !(event->modifiers() & Qt::ShiftModifier)) {
        // The key is used up even when the reason isn't acceptable, so a plain Return never adds a
        // line break.
        if (canConfirm())
            emit confirmed();
        return true;
    }
    return false;
}

void MacReasonPrompt::keyPressEvent(QKeyEvent *event)
{
    if (!handleKey(event))
        QWidget::keyPressEvent(event);
}

bool MacReasonPrompt::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress)
        return handleKey(static_cast<QKeyEvent *>(event));
    return QWidget::eventFilter(watched, event);
}
