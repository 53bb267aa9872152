#pragma once

#include <QPointer>
#include <QWidget>

class AuthEntryView;
#include "RegistrationConsentPresenter.h"
class AuthEntry;

// The window-filling sign-in surface: the entry page in a rounded frame with a glass rim, and
// the consent sheet over it whenever a sign-in step waits for consent. It decides nothing
// itself: every step ends by changing the store's account.
class AuthGate : public QWidget
{
    Q_OBJECT

public:
    // Takes `entry` over.
    explicit AuthGate(AuthEntry *entry, QWidget *parent = nullptr);

    AuthEntryView *entryView() const { return m_entry; }
    RegistrationConsentPresenter *consentPresenter() const { return m_presenter; }
    // For a window that presents the consent sheet at its root: the gate stops presenting it.
    void leaveConsentToRoot();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    AuthEntryView *m_entry;
    QPointer<RegistrationConsentPresenter> m_presenter;
    QWidget *m_rim;
};
