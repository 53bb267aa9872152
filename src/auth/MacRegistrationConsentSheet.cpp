/*
 * Puts a RegistrationConsent on screen and sends the user's choices back to it. The box, the
 * buttons and the frame's close request call the consent; its changed() signal then leads to
 * render(), which copies its state into the widgets. The decision itself is held by the consent,
 * not here. The policy links open a separate panel over the window, which this sheet tracks and
 * removes when it is destroyed.
 */
#include "MacRegistrationConsentSheet.h"

#include "AuthOverlayPanel.h"
#include "KelvraFeedback.h"
#include "KelvraFonts.h"
#include "KitText.h"
#include "MacFormActionButton.h"
#include "MacFormSheet.h"
#include "MacOnlinePolicySheetView.h"
#include "Palette.h"
#include "PlainLabel.h"
#include "PlainTextButton.h"
#include "RegistrationConsent.h"
#include "WrappingCheckBox.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

MacRegistrationConsentSheet::MacRegistrationConsentSheet(RegistrationConsent *consent,
                                                         LegalPages legalPages, QWidget *parent)
    : QWidget(parent)
    , m_consent(consent)
    , m_legalPages(std::move(legalPages))
{
    setObjectName(QStringLiteral("registrationConsentSheet"));
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);

    auto *explanation = new PlainLabel(
        kitText(QT_TRANSLATE_NOOP(
            "Kelvra",
            "该账号尚未注册。完成手机号验证后，将为您创建星梭账号；请先阅读并同意以下协议。")),
        14, QFont::Normal, Palette::mutedInkColor());
    explanation->setWordWrap(true);
    layout->addWidget(explanation);

    // The statement wraps in the sheet's width: in English it is longer than one line.
    m_check = new WrappingCheckBox(
        kitText(QT_TRANSLATE_NOOP("Kelvra", "我已阅读并同意用户协议和隐私政策")));
    m_check->setObjectName(QStringLiteral("registrationConsent"));
    m_check->setFont(KelvraFonts::system(13));
    connect(m_check, &QCheckBox::toggled, this, [this](bool on) {
        // The consent is not owned here and may be destroyed first; the QPointer then reads null
        // and the click or tick does nothing. The other handlers test it for the same reason.
        if (m_consent)
            m_consent->setChecked(on);
    });
    layout->addWidget(m_check);

    auto *links = new QHBoxLayout;
    links->setSpacing(0);
    const QColor blue(0, 122, 255);
    auto *terms = new PlainTextButton(kitText(QT_TRANSLATE_NOOP("Kelvra", "《用户协议》")));
    terms->setObjectName(QStringLiteral("consentTerms"));
    auto *privacy = new PlainTextButton(kitText(QT_TRANSLATE_NOOP("Kelvra", "《隐私政策》")));
    privacy->setObjectName(QStringLiteral("consentPrivacy"));
    for (PlainTextButton *link : {terms, privacy}) {
        link->setTextFont(KelvraFonts::system(13));
        link->setTextColor(blue);
        link->setCursor(Qt::PointingHandCursor);
    }
    connect(terms, &QAbstractButton::clicked, this, [this] { openPolicy(true); });
    connect(privacy, &QAbstractButton::clicked, this, [this] { openPolicy(false); });
    links->addWidget(terms);
    // The row has no spacing of its own, so this one blank, in the links' font size, is the gap
    // between them.
    links->addWidget(new PlainLabel(QStringLiteral(" "), 13, QFont::Normal, blue));
    links->addWidget(privacy);
    links->addStretch(1);
    layout->addLayout(links);

    m_message = new KelvraFeedback;
    m_message->setFont(KelvraFonts::system(12, QFont::Normal));
    m_message->setTextColor(Palette::dangerRed());
    m_message->setObjectName(QStringLiteral("consentMessage"));
    layout->addWidget(m_message);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    m_cancel
        = new MacFormActionButton(kitText(QT_TRANSLATE_NOOP("Kelvra", "取消")), false, false, 44);
    m_cancel->setObjectName(QStringLiteral("registrationConsentCancel"));
    // Escape reaches the sheet's frame, which cancels; a window-wide shortcut would also fire
    // under the legal document opened over the sheet.
    m_confirm = new MacFormActionButton(kitText(QT_TRANSLATE_NOOP("Kelvra", "同意并继续")), true,
                                        false, 44);
    m_confirm->setObjectName(QStringLiteral("registrationConsentConfirm"));
    // Cancel and the frame's close request end the same way, with finish(false); agreement goes
    // through confirm() instead.
    connect(m_cancel, &QAbstractButton::clicked, this, [this] {
        if (m_consent)
            m_consent->finish(false);
    });
    connect(m_confirm, &QAbstractButton::clicked, this, [this] {
        if (m_consent)
            m_consent->confirm();
    });
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    layout->addLayout(buttons);

    auto *sheet = new MacFormSheet(QString::fromUtf8(QT_TRANSLATE_NOOP("Kelvra", "注册与协议确认")),
                                   content, this);
    connect(sheet, &MacFormSheet::closeRequested, this, [this] {
        if (m_consent)
            m_consent->finish(false);
    });
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(sheet);

    connect(consent, &RegistrationConsent::changed, this, &MacRegistrationConsentSheet::render);
    // Brings the box, the button and the message in line with the consent as it is now, since
    // changed() reports only later changes.
    render();
}

// Redraws everything from the consent, so it can run at any time and any number of times. Once the
// consent is gone, the widgets keep their last look.
void MacRegistrationConsentSheet::render()
{
    if (!m_consent)
        return;
    // Without the blocker, setChecked() would emit toggled() and write the value straight back to
    // the consent in the middle of its own change notice.
    const QSignalBlocker blocker(m_check);
    m_check->setChecked(m_consent->checked());
    m_confirm->setEnabled(m_consent->checked());
    m_message->setMessage(m_consent->message());
    // A hidden line takes no room in the layout, so the buttons move up when there is no message.
    m_message->setVisible(!m_consent->message().isEmpty());
}

MacRegistrationConsentSheet::~MacRegistrationConsentSheet()
{
    // The panel may have been closed already, in which case the QPointer is null. Otherwise it is
    // hidden at once, because deleteLater() acts only when control returns to the event loop.
    if (m_policyPanel) {
        m_policyPanel->hide();
        m_policyPanel->deleteLater();
    }
}

void MacRegistrationConsentSheet::openPolicy(bool terms)
{
    // At most one document is kept: opening the privacy policy while the terms are open schedules
    // the terms panel for deletion before m_policyPanel is pointed at the new one.
    if (m_policyPanel)
        m_policyPanel->deleteLater();
    // The window is looked up at each opening, so the panel covers the window that holds the sheet
    // at that moment.
    QWidget *host = window();
    auto *view = new MacOnlinePolicySheetView(
        terms ? MacLegalPolicy::Terms : MacLegalPolicy::Privacy, m_legalPages);
    m_policyPanel = new AuthOverlayPanel(view, 640, host);
    AuthOverlayPanel *panel = m_policyPanel;
    // The panel is captured as a local and deletes itself. Reading m_policyPanel at signal time
    // could instead hit a newer panel. Its deletion also clears the QPointer.
    connect(view, &MacOnlinePolicySheetView::closeRequested, panel, &QObject::deleteLater);
    connect(panel, &AuthOverlayPanel::closeRequested, panel, &QObject::deleteLater);
}
