#pragma once

#include "AuthOverlayPanel.h"
#include "LegalPages.h"

#include <QPointer>
#include <QWidget>

class RegistrationConsent;

// Shows the consent sheet in a panel over `host` whenever a consent request waits. Not a widget
// of its own: it watches the consent object and manages the panel.
class RegistrationConsentPresenter : public QObject
{
    Q_OBJECT

public:
    RegistrationConsentPresenter(RegistrationConsent *consent, QWidget *host,
                                 LegalPages legalPages);
    ~RegistrationConsentPresenter() override;

    AuthOverlayPanel *panel() const { return m_panel; }

private:
    void render();

    QPointer<RegistrationConsent> m_consent;
    QWidget *m_host;
    LegalPages m_legalPages;
    QPointer<AuthOverlayPanel> m_panel;
};
