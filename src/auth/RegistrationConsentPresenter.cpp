/*
 * Keeps the consent panel in step with the consent object: each change runs render(), which
 * compares whether a target waits with whether a panel exists, and creates or removes the panel.
 * Closing the panel answers the request with finish(false).
 */
#include "RegistrationConsentPresenter.h"

#include "AuthOverlayPanel.h"
#include "MacRegistrationConsentSheet.h"
#include "RegistrationConsent.h"

RegistrationConsentPresenter::RegistrationConsentPresenter(RegistrationConsent *consent,
                                                           QWidget *host, LegalPages legalPages)
    : QObject(host)
    , m_consent(consent)
    , m_host(host)
    , m_legalPages(std::move(legalPages))
{
    connect(consent, &RegistrationConsent::changed, this, &RegistrationConsentPresenter::render);
    // A request may already wait at construction, and no signal would announce it.
    render();
}

RegistrationConsentPresenter::~RegistrationConsentPresenter()
{
    // m_panel is a QPointer: if the panel is already gone, this deletes null, which does nothing.
    delete m_panel;
}

void RegistrationConsentPresenter::render()
{
    const bool waiting = m_consent && m_consent->target().has_value();
    if (waiting && !m_panel) {
        // Each request gets a fresh sheet: box unticked, no message, no document open.
        auto *sheet = new MacRegistrationConsentSheet(m_consent, m_legalPages);
        m_panel = new AuthOverlayPanel(sheet, 440, m_host);
        m_panel->setObjectName(QStringLiteral("registrationConsentPanel"));
        connect(m_panel, &AuthOverlayPanel::closeRequested, this, [this] {
            if (m_consent)
                m_consent->finish(false);
        });
    } else if (!waiting && m_panel) {
        m_panel->hide();
        // The change may arrive from inside the panel's own closeRequested handler, so deletion
        // waits for the event loop. Clearing m_panel now lets the next request build a new panel.
        m_panel->deleteLater();
        m_panel = nullptr;
    }
}
