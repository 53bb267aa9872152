#pragma once

#include "NotificationServices.h"
#include "RootModel.h"

#include <QPointer>
#include <QWidget>

class Clock;
class MacWindowChrome;
class RegistrationConsentPresenter;
class TodayView;
#include "MainWindowModel.h"

// The window's content: the side the root model chooses, with its size limits; the main
// window's model and view are made when it shows and dropped when it goes. The consent sheet
// of registration lives here, so a sign-in step started from the main window shows it too.
class RootView : public QWidget
{
    Q_OBJECT
public:
    RootView(RootModel *model, const Clock &clock, MacWindowChrome *chrome,
             std::optional<NotificationServices> notifications = std::nullopt,
             QWidget *parent = nullptr);

    RootModel *model() const { return m_model; }
    RootModel::Side shownSide() const { return m_side; }
    QWidget *content() const { return m_content; }
    // The side leaving while the main window is revealed; none once it has gone.
    QWidget *leavingSide() const { return m_leaving; }

    static constexpr int revealMilliseconds = 160;
    static constexpr int revealRise = 36;
    TodayView *todayView() const;
    MainWindowModel *todayModel() const { return m_todayModel; }
    // Shows the consent sheet over either side whenever a sign-in step waits for consent.
    RegistrationConsentPresenter *consentPresenter() const { return m_consent; }

signals:
    // A new main window was made.
    void todayViewCreated(MainWindowModel *model);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();
    void applyLimits();
    void reveal(QWidget *previous);

    QPointer<RootModel> m_model;
    const Clock &m_clock;
    QPointer<MacWindowChrome> m_chrome;
    std::optional<NotificationServices> m_notifications;
    RootModel::Side m_side;
    bool m_hasSide = false;
    QWidget *m_content = nullptr;
    QPointer<QWidget> m_leaving;
    QPointer<QWidget> m_veil;
    QPointer<MainWindowModel> m_todayModel;
    RegistrationConsentPresenter *m_consent = nullptr;
};
