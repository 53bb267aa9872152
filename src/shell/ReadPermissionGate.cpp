/*
 * Builds a centred column of a note and a sign-out button, and hands the button's click on as the
 * widget's own signal. Nothing is signed out here: whoever listens to signOutRequested does that.
 */
#include "ReadPermissionGate.h"

#include "KelvraFonts.h"
#include "Localizer.h"
#include "Palette.h"

#include "MacCompactActionButton.h"
#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

ReadPermissionGate::ReadPermissionGate(QWidget *parent)
    : QWidget(parent)
    , m_signOut(new MacCompactActionButton(
          Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "退出登录"))), this))
{
    setObjectName(QStringLiteral("readPermissionGate"));
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(16);
    // This stretch and the equal one at the end share the spare height, so the pair stays in the
    // middle.
    layout->addStretch(1);
    auto *note = new QLabel(
        Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "当前账号没有页面阅读权限"))),
        this);
    note->setObjectName(QStringLiteral("readPermissionNote"));
    note->setFont(KelvraFonts::system(14, QFont::Medium));
    // Only the text role changes; the label's other colours stay as they were.
    QPalette palette = note->palette();
    palette.setColor(QPalette::WindowText, Palette::mutedInkColor());
    note->setPalette(palette);
    layout->addWidget(note, 0, Qt::AlignHCenter);
    m_signOut->setObjectName(QStringLiteral("readPermissionSignOut"));
    m_signOut->setCursor(Qt::PointingHandCursor);
    layout->addWidget(m_signOut, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    connect(m_signOut, &QAbstractButton::clicked, this, &ReadPermissionGate::signOutRequested);
}
