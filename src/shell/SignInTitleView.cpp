/*
 * Shows a centred welcome title on a page background, with the window buttons at the top left. The
 * title is placed by the layout, while the background and the buttons stay outside it and are
 * placed in resizeEvent(). Presses and context menu requests go to ApplicationMenu first and to
 * the default handler if it declines.
 */
#include "SignInTitleView.h"

#include "ApplicationMenu.h"
#include "KelvraFonts.h"
#include "Localizer.h"
#include "MacTrafficLights.h"
#include "PageWash.h"
#include "Palette.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

SignInTitleView::SignInTitleView(QWidget *parent)
    : QWidget(parent)
    , m_wash(new PageWash(PageWashKind::Home, this))
    , m_lights(new MacTrafficLights(this))
{
    setObjectName(QStringLiteral("authGate"));
    // Lets presses on the background reach this view, which starts the window move.
    m_wash->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(
        Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "欢迎使用！"))), this);
    title->setObjectName(QStringLiteral("authWelcomeTitle"));
    title->setFont(KelvraFonts::system(28, QFont::DemiBold));
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, Palette::inkColor());
    title->setPalette(palette);
    // Equal stretches above and below keep the title in the vertical middle at any height.
    layout->addStretch(1);
    layout->addWidget(title, 0, Qt::AlignCenter);
    layout->addStretch(1);
    m_lights->raise();
}

void SignInTitleView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_wash->setGeometry(rect());
    // The background covers the whole view, so it has to stay below the title and the buttons.
    m_wash->lower();
    m_lights->move(24 - 4, 18 - 4);
}

void SignInTitleView::mousePressEvent(QMouseEvent *event)
{
    if (!ApplicationMenu::startMove(this, event))
        QWidget::mousePressEvent(event);
}

void SignInTitleView::contextMenuEvent(QContextMenuEvent *event)
{
    if (!ApplicationMenu::popup(event))
        QWidget::contextMenuEvent(event);
}
