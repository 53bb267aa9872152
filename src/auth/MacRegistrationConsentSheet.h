#pragma once

#include "AuthOverlayPanel.h"
#include "LegalPages.h"

#include <QPointer>
#include <QWidget>

class KelvraFeedback;
class MacFormActionButton;
class QCheckBox;
class RegistrationConsent;

// The consent sheet: the explanation, the agreement box, links to the online terms and privacy
// policy, and "取消" / "同意并继续".
class MacRegistrationConsentSheet : public QWidget
{
    Q_OBJECT

public:
    MacRegistrationConsentSheet(RegistrationConsent *consent, LegalPages legalPages,
                                QWidget *parent = nullptr);
    // A document opened over the sheet belongs to the window: it goes with the sheet.
    ~MacRegistrationConsentSheet() override;

    QCheckBox *checkBox() const { return m_check; }
    MacFormActionButton *confirmButton() const { return m_confirm; }
    MacFormActionButton *cancelButton() const { return m_cancel; }
    AuthOverlayPanel *policyPanel() const { return m_policyPanel; }
    // Opens the online document over the sheet (terms when `terms`).
    void openPolicy(bool terms);

private:
    void render();

    QPointer<RegistrationConsent> m_consent;
    LegalPages m_legalPages;
    QCheckBox *m_check;
    KelvraFeedback *m_message;
    MacFormActionButton *m_cancel;
    MacFormActionButton *m_confirm;
    QPointer<AuthOverlayPanel> m_policyPanel;
};
