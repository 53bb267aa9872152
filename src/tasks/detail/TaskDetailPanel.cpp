/*
 * Lays a dimmed layer over the whole parent widget, with a centred box for text, content and
 * buttons. The constructor arranges the box and hooks the parent's events; callers then fill the
 * content layout and add buttons. The panel does not close itself: a button runs the action it was
 * given, and Escape clicks the button marked for it.
 */
#include "TaskDetailPanel.h"

#include "KelvraFonts.h"
#include "Localizer.h"
#include "Palette.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

TaskDetailPanel::TaskDetailPanel(const QString &titleKey, const QString &messageKey,
                                 QWidget *parent)
    : QWidget(parent)
    , m_box(new QWidget(this))
{
    setAttribute(Qt::WA_StyledBackground, false);
    setFocusPolicy(Qt::StrongFocus);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 24);
    outer->addStretch();
    outer->addWidget(m_box, 0, Qt::AlignHCenter);
    outer->addStretch();
    m_box->setObjectName(QStringLiteral("taskDetailPanelBox"));
    m_box->setMinimumWidth(300);
    auto *layout = new QVBoxLayout(m_box);
    layout->setContentsMargins(24, 24, 24, 20);
    layout->setSpacing(12);
    auto *title = new QLabel(Localizer::text(titleKey), m_box);
    title->setObjectName(QStringLiteral("taskDetailPanelTitle"));
    title->setFont(KelvraFonts::system(17, QFont::Bold));
    title->setTextFormat(Qt::PlainText);
    layout->addWidget(title);
    if (!messageKey.isEmpty()) {
        auto *message = new QLabel(Localizer::text(messageKey), m_box);
        message->setTextFormat(Qt::PlainText);
        message->setWordWrap(true);
        message->setFont(KelvraFonts::system(13));
        layout->addWidget(message);
    }
    m_content = new QVBoxLayout;
    m_content->setSpacing(16);
    layout->addLayout(m_content);
    m_buttons = new QHBoxLayout;
    m_buttons->addStretch();
    layout->addLayout(m_buttons);
    // No layout manages the panel, so it follows the parent's size through this filter, and
    // raise() puts it above the siblings already there. The parent must not be null.
    parent->installEventFilter(this);
    setGeometry(parent->rect());
    raise();
}

QPushButton *TaskDetailPanel::addButton(const QString &objectName, const QString &textKey,
                                        std::function<void()> action, bool escape)
{
    auto *button = new QPushButton(Localizer::text(textKey), m_box);
    button->setObjectName(objectName);
    connect(button, &QPushButton::clicked, this, std::move(action));
    m_buttons->addWidget(button);
    // A later button marked for Escape replaces an earlier one.
    if (escape)
        m_escape = button;
    return button;
}

bool TaskDetailPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // The event is passed on, so the parent still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void TaskDetailPanel::keyPressEvent(QKeyEvent *event)
{
    // click() takes the same path as the mouse and does nothing on a disabled button. Without an
    // Escape button the key goes on to QWidget.
    if (event->key() == Qt::Key_Escape && m_escape) {
        m_escape->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TaskDetailPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Palette::withOpacity(Palette::inkColor(), 0.18));
    // The box is drawn here, rounded, so that its children need no style of their own.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::surfaceWhite());
    // The box is a direct child, so its geometry is already in the panel's coordinates.
    painter.drawRoundedRect(QRectF(m_box->geometry()), 20, 20);
}
