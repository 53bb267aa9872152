/*
 * Keeps a plain text editor exactly as tall as its wrapped lines, up to a limit. Changes of text,
 * document layout, font and size all lead to fitHeight(), which counts the lines, turns them into
 * pixels and fixes the height. A flag raised during setText() separates changes made by code from
 * the user's edits.
 */
#include "GrowingTextField.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>

GrowingTextField::GrowingTextField(int maxLines, QWidget *parent)
    : QPlainTextEdit(parent)
    , m_maxLines(std::max(1, maxLines))
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setTabChangesFocus(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // textChanged also fires for setPlainText(), so the height is fitted for both kinds of change,
    // but the signal is held back while the flag is set.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        fitHeight();
        if (!m_settingText)
            emit textEdited(toPlainText());
    });
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &GrowingTextField::fitHeight);
    fitHeight();
}

void GrowingTextField::setText(const QString &text)
{
    if (toPlainText() == text)
        return;
    // The earlier value is put back rather than false, so a setText() made from within another one
    // does not end the outer one's silence.
    const bool wasSetting = std::exchange(m_settingText, true);
    setPlainText(text);
    m_settingText = wasSetting;
}

int GrowingTextField::lineCount() const
{
    int lines = 0;
    // A block without laid-out lines still counts as one, so an empty paragraph takes up a line.
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        lines += block.layout() ? std::max(1, block.layout()->lineCount()) : 1;
    return std::max(1, lines);
}

int GrowingTextField::heightFor(int lines) const
{
    // The editor scrolls once its lines and margins do not fit with a pixel to spare.
    const QMargins margins = contentsMargins();
    const double documentMargin = document()->documentMargin();
    // With a line spacing of 16.5 and a document margin of 4, two lines give 33 + 8 = 41, plus 1
    // to spare, so 42 before the margins and frame are added.
    return qCeil(lines * QFontMetricsF(font()).lineSpacing() + 2 * documentMargin) + 1
        + margins.top() + margins.bottom() + 2 * frameWidth();
}

void GrowingTextField::fitHeight()
{
    const int lines = std::min(lineCount(), m_maxLines);
    const int height = heightFor(lines);
    // Setting the height causes a resize, which calls this method again; the comparison ends that
    // loop once the height fits.
    if (height != this->height() || height != minimumHeight()) {
        setFixedHeight(height);
        updateGeometry();
    }
    // Within the lines it may take, the text is shown from its first line.
    if (lineCount() <= m_maxLines)
        verticalScrollBar()->setValue(0);
}

QSize GrowingTextField::sizeHint() const
{
    return {QPlainTextEdit::sizeHint().width(), heightFor(std::min(lineCount(), m_maxLines))};
}

QSize GrowingTextField::minimumSizeHint() const
{
    return {QPlainTextEdit::minimumSizeHint().width(), heightFor(1)};
}

void GrowingTextField::changeEvent(QEvent *event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitHeight();
}

void GrowingTextField::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // An ignored key event goes on to the parent widget, which is how the surrounding form
        // gets to see Return.
        event->ignore();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void GrowingTextField::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    // A new width can wrap the text into a different number of lines, so the height is fitted
    // again.
    fitHeight();
}
