/*
 * Declares the widget that draws a ProfilePageModel as a list column beside a pane, with panels
 * and a language popover above. The model's changed signal has no arguments, so it tells a view
 * that something moved but not what. The fields here therefore keep the entries, pane route and
 * panel kind beside the widgets built for them. ProfileEntry compares by value, which lets a kept
 * list be checked against a fresh one.
 */
#pragma once

#include "MacOverlayHost.h"
#include "OverlaySlot.h"
#include "ProfileOverlays.h"
#include "ProfileRoute.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class KelvraAnchoredPopover;
class KelvraAvatar;
class KelvraFeedback;
class ProfileIdentityEditor;
class ProfilePageModel;
class ProfilePaneHeader;
class ProfileSourceRow;
class QLabel;
class QStackedWidget;
class QVBoxLayout;

// The profile page "我的": the list column (identity card, entries, settings rows) beside the
// pane of the chosen entry, or the sign-in content while no account is usable. Draws its model
// and forwards every click to it.
class ProfilePage : public QWidget
{
    Q_OBJECT
public:
    explicit ProfilePage(ProfilePageModel *model, QWidget *parent = nullptr);
    ~ProfilePage() override;

    ProfilePageModel *model() const;
    QWidget *identityCard() const { return m_identity; }
    QList<ProfileSourceRow *> entryRows() const;
    // QHash::value gives a null pointer for a name without a row, so the result needs a check.
    ProfileSourceRow *settingsRow(const QString &name) const { return m_settings.value(name); }
    QWidget *pane() const { return m_pane; }
    KelvraAnchoredPopover *languagePopover() const;
    ProfileIdentityEditor *identityEditor() const { return m_identityEditor; }
    // The panel over the page, if one is shown, and its kind.
    MacOverlayHost *panel() const { return m_panelSlot.panel(); }
    ProfileOverlays::Panel panelKind() const { return m_panelKind; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QWidget *buildListColumn(QWidget *parent);
    QWidget *buildEditorPane();
    void openLanguageMenu();
    void render();
    void renderEntries();
    void renderPane();
    void renderPanels();
    MacOverlayHost *makePanel(ProfileOverlays::Panel kind);
    QWidget *makePanelContent(ProfileOverlays::Panel kind);
    void retranslate();

    // Turns null by itself when the model is destroyed; the page holds no ownership through it.
    QPointer<ProfilePageModel> m_model;
    // Has no default, unlike the other raw pointers, so the constructor must set it before
    // anything reads it.
    QStackedWidget *m_body;
    QWidget *m_signIn = nullptr;
    QWidget *m_identity = nullptr;
    KelvraAvatar *m_avatar = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_idLine = nullptr;
    QVBoxLayout *m_entriesLayout = nullptr;
    QList<ProfileEntry> m_entries;
    QHash<QString, ProfileSourceRow *> m_settings;
    KelvraFeedback *m_notificationMessage = nullptr;
    QVBoxLayout *m_paneLayout = nullptr;
    QWidget *m_pane = nullptr;
    // Empty means no route is recorded, which a plain ProfileRoute could not tell apart from
    // Editor.
    std::optional<ProfileRoute> m_paneRoute;
    ProfilePaneHeader *m_editorHeader = nullptr;
    QWidget *m_identitySection = nullptr;
    ProfileIdentityEditor *m_identityEditor = nullptr;
    OverlaySlot<MacOverlayHost> m_panelSlot;
    ProfileOverlays::Panel m_panelKind = ProfileOverlays::Panel::None;
    QWidget *m_panelSheet = nullptr;
    KelvraFeedback *m_errorLine = nullptr;
    QPointer<KelvraAnchoredPopover> m_popover;
};
