#pragma once

#include "AuthEntry.h"
#include "CancelSource.h"
#include "LegalPages.h"

#include <QPointer>
#include <QWidget>

#include <memory>

#include "AuthOverlayPanel.h"
class LoginChoices;
class LoginFloatingIcons;
class LoginTypewriter;
class LoginTypingProgress;
class OpacityFade;
class PlainLabel;
class PlainTextButton;
class QScrollArea;
class StillFadeEffect;
class QVariantAnimation;
class SignInPage;
class Wordmark;

// The sign-in entry page: welcome page with the method buttons, then the current step in a
// centred column; the legal links at the foot and the legal document in a panel.
class AuthEntryView : public QWidget
{
    Q_OBJECT

public:
    // Takes `entry` over.
    explicit AuthEntryView(AuthEntry *entry, QWidget *parent = nullptr);
    ~AuthEntryView() override;

    AuthEntry *entry() const { return m_entry; }
    QWidget *stepWidget() const { return m_step; }
    AuthEntry::Step shownStep() const { return m_shownStep; }
    LoginChoices *choices() const { return m_choices; }
    QWidget *footer() const { return m_footer; }
    PlainLabel *welcomeTitle() const { return m_title; }
    OpacityFade *welcomeTitleFade() const { return m_titleFade; }
    OpacityFade *choicesFade() const { return m_choicesFade; }
    // The picture of a step fading out after a change of the method; null when none.
    QWidget *leavingStep() const { return m_leavingStep; }
    LoginTypewriter *typewriter() const { return m_typewriter; }
    AuthOverlayPanel *policyPanel() const { return m_policyPanel; }
    double progress() const { return m_progress; }

    // The tagline phrases looked up in the interface language.
    static QStringList phrases();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void render();
    // A change of the method fades the step that leaves out.
    void rebuildStep(bool animated);
    void fadeOutLeavingStep();
    QWidget *buildStep(AuthEntry::Step step);
    QWidget *methodColumn(QWidget *form, int spacing);
    void animateProgress();
    // The window is active, not minimised and on screen.
    bool sceneActive() const;
    void refreshTypewriter();
    void renderPolicy();
    void applyLift(bool lifted);
    // Places the page while it lifts: its size when the lift started, in the middle of the
    // room, risen by the lift so far.
    void placeLiftingPage();

    AuthEntry *m_entry;
    LegalPages m_legalPages;
    QScrollArea *m_scroll;
    SignInPage *m_page;
    LoginFloatingIcons *m_icons;
    Wordmark *m_wordmark;
    PlainLabel *m_title;
    OpacityFade *m_titleFade;
    LoginTypingProgress *m_typing;
    LoginTypewriter *m_typewriter;
    LoginChoices *m_choices;
    OpacityFade *m_choicesFade;
    bool m_choicesWereShowing = false;
    bool m_rendered = false;
    bool m_methodChanging = false;
    QPointer<QWidget> m_leavingStep;
    QWidget *m_footer;
    QPointer<QWidget> m_step;
    AuthEntry::Step m_shownStep = AuthEntry::Step::Choices;
    bool m_stepBuilt = false;
    double m_progress = 0;
    QVariantAnimation *m_progressAnimation;
    StillFadeEffect *m_liftOpacity;
    QVariantAnimation *m_liftAnimation;
    // The page's size while it lifts (invalid otherwise), and how far it has risen.
    QSize m_liftSize;
    int m_liftRise = 0;
    std::unique_ptr<CancelSource> m_typingCancel;
    bool m_typingRuns = false;
    QPointer<AuthOverlayPanel> m_policyPanel;
};
