/*
 * A plain text field that grows with its content between two height bounds and keeps its text in
 * step with an owner's. setBoundText() brings text in and syncText() reports edits out, with
 * m_bound as the last text known to both, so neither side echoes the other. An open input-method
 * composition holds back both directions until it ends. Changes of text, bounds or size lead to
 * fitHeight(), which sets the fixed height.
 */
#include "FilmStudyTextInput.h"

#include "FieldColors.h"
#include "KelvraFonts.h"
#include "Palette.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QInputMethod>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

FilmStudyTextInput::FilmStudyTextInput(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setFrameShape(QFrame::NoFrame);
    setFont(KelvraFonts::system(fontSize));
    setBackgroundVisible(false);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setUndoRedoEnabled(true);
    setTabChangesFocus(true);
    document()->setDocumentMargin(0);
    FieldColors::apply(this, Palette::inkColor());
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        // textChanged also fires for text set by setBoundText(), which must not be reported as a
        // user's edit. The height has to follow in both cases.
        if (!m_applying)
            syncText();
        fitHeight();
    });
}

void FilmStudyTextInput::setBounds(int minimumHeight, int maximumHeight, bool verticallyCentered)
{
    m_minimumHeight = minimumHeight;
    m_maximumHeight = maximumHeight;
    m_centred = verticallyCentered;
    fitHeight();
}

void FilmStudyTextInput::setBoundText(const QString &text)
{
    // An open composition is never overwritten.
    if (isComposing())
        return;
    // Setting equal text again would reset the cursor and the undo history, so only m_bound is
    // brought up to date.
    if (toPlainText() == text) {
        m_bound = text;
        return;
    }
    // setPlainText() emits textChanged before it returns. Without the flag, text that the document
    // normalises, such as CR LF read back as LF, would come out as an edit.
    m_applying = true;
    m_bound = text;
    setPlainText(text);
    m_applying = false;
    fitHeight();
}

void FilmStudyTextInput::setEditable(bool editable)
{
    // setReadOnly() sets interaction flags of its own, so the flags below have to come after it.
    setReadOnly(!editable);
    // Read-only text can still be selected and copied.
    setTextInteractionFlags(editable ? Qt::TextEditorInteraction
                                     : Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void FilmStudyTextInput::finishComposition()
{
    if (isComposing()) {
        QGuiApplication::inputMethod()->commit();
        // Without an input context that answers, the pre-edit text is committed here.
        if (isComposing()) {
            QInputMethodEvent commit;
            commit.setCommitString(m_preedit);
            // The event has a commit string and no pre-edit text, so handling it also empties
            // m_preedit.
            inputMethodEvent(&commit);
        }
    }
    syncText();
}

void FilmStudyTextInput::inputMethodEvent(QInputMethodEvent *event)
{
    QPlainTextEdit::inputMethodEvent(event);
    m_preedit = event->preeditString();
    // The placeholder gives way as soon as a composition starts.
    viewport()->update();
    // The base call may change the text before m_preedit is updated, so a committed text is
    // reported here, once the composition is over.
    if (!isComposing())
        syncText();
}

void FilmStudyTextInput::focusOutEvent(QFocusEvent *event)
{
    // Leaving the field ends the composition first, so the owner has the full text before focus
    // moves on.
    finishComposition();
    QPlainTextEdit::focusOutEvent(event);
}

bool FilmStudyTextInput::canInsertFromMimeData(const QMimeData *source) const
{
    return source->hasText();
}

void FilmStudyTextInput::insertFromMimeData(const QMimeData *source)
{
    // Pasted or dropped content loses its formatting and enters as an ordinary edit, reported
    // through textChanged.
    if (source->hasText())
        insertPlainText(source->text());
}

void FilmStudyTextInput::syncText()
{
    if (isComposing())
        return;
    const QString text = toPlainText();
    if (text == m_bound)
        return;
    m_bound = text;
    emit textEdited(text);
}

int FilmStudyTextInput::naturalHeight(int width) const
{
    // Measured in a separate document because the layout of a QPlainTextEdit gives its height in
    // lines, not pixels. An empty text still counts as one line.
    QTextDocument probe;
    probe.setDocumentMargin(0);
    probe.setDefaultFont(font());
    probe.setPlainText(toPlainText());
    probe.setTextWidth(std::max(1, width));
    const int content = int(std::ceil(probe.size().height()));
    const int line = int(std::ceil(QFontMetricsF(font()).lineSpacing()));
    return std::max(content, line);
}

int FilmStudyTextInput::heightForWidth(int width) const
{
    const int natural = naturalHeight(width > 0 ? width : defaultWidth);
    // With bounds 40 and 120, a natural height of 20 gives 40 and one of 200 gives 120. If the
    // bounds cross, the minimum wins.
    return std::max(m_minimumHeight, std::min(natural, m_maximumHeight));
}

QSize FilmStudyTextInput::sizeHint() const
{
    const int width = this->width() > 0 ? this->width() : defaultWidth;
    return {defaultWidth, heightForWidth(width)};
}

QSize FilmStudyTextInput::minimumSizeHint() const
{
    return {0, heightForWidth(width() > 0 ? width() : defaultWidth)};
}

void FilmStudyTextInput::fitHeight()
{
    const int width = this->width() > 0 ? this->width() : defaultWidth;
    const int natural = naturalHeight(width);
    const int height = std::max(m_minimumHeight, std::min(natural, m_maximumHeight));
    // A text 20 high in a field held at 44 gets a top margin of 12. Text taller than the field
    // gets none and scrolls.
    const int inset = m_centred ? std::max(0, (height - natural) / 2) : 0;
    setViewportMargins(0, inset, 0, 0);
    // setFixedHeight() leads to a resize event that calls back here; the second pass finds the
    // height already right and stops.
    if (this->height() != height) {
        setFixedHeight(height);
        updateGeometry();
    }
}

void FilmStudyTextInput::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    fitHeight();
}
