/*
 * Shows or hides just the spinner inside a widget of fixed size, so a layout around the mark does
 * not shift when it toggles.
 */
#include "QuietBusyMark.h"

#include "KitText.h"
#include "ProgressSpinner.h"

QuietBusyMark::QuietBusyMark(bool visible, QWidget *parent)
    : QWidget(parent)
    , m_spinner(new ProgressSpinner(ProgressSpinner::ControlSize::Small, this))
{
    setFixedSize(16, 16);
    // Clicks on the mark reach the widget beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_spinner->setGeometry(0, 0, 16, 16);
    m_spinner->setVisible(false);
    setMarkVisible(visible);
}

void QuietBusyMark::setMarkVisible(bool visible)
{
    m_visible = visible;
    m_spinner->setVisible(visible);
    // Not announced while hidden.
    setAccessibleName(visible ? kitText(QT_TRANSLATE_NOOP("Kelvra", "正在同步")) : QString());
}
