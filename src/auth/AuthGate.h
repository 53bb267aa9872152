#pragma once

#include <QUrl>
#include <QWidget>

class AuthEntryView;
class RegistrationConsentPresenter;
class SessionStore;

// The window-filling sign-in surface: the entry page in a rounded frame with a glass rim, and
// the consent sheet over it whenever a sign-in step waits for consent. It decides nothing
// itself: every step ends by changing the store's account.
class AuthGate : public QWidget
{
    Q_OBJECT

public:
    explicit AuthGate(SessionStore *store, QWidget *parent = nullptr);
    AuthGate(SessionStore *store, QUrl legalBaseURL, QWidget *parent = nullptr);

    AuthEntryView *entryView() const { return m_entry; }
    RegistrationConsentPresenter *consentPresenter() const { return m_presenter; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    AuthEntryView *m_entry;
    RegistrationConsentPresenter *m_presenter;
    QWidget *m_rim;
};
