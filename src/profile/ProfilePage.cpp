/*
 * Lays out the profile page: a list column on the left, one pane on the right and panels over
 * both, or a sign-in view in their place when nobody is signed in. Clicks go to the model, and its
 * change signal leads back to render(), which reads the state afresh and passes it to the widgets.
 * Entry rows, the pane and the panel are replaced only when the list, the route or the kind
 * differs, so ordinary updates leave typed text and scroll positions alone. The constructor builds
 * the column and the pane's layout before the first render(), which uses them unchecked.
 */
#include "ProfilePage.h"

#include "AccountDeletionForm.h"
#include "AuthEntryView.h"
#include "AvatarPalette.h"
#include "DetachedTask.h"
#include "EmailChangeFlow.h"
#include "EmailChangePanel.h"
#include "FaultReportForm.h"
#include "FormSection.h"
#include "GlassCardSurface.h"
#include "IOSLegalDocument.h"
#include "KelvraAccount.h"
#include "KelvraAnchoredPopover.h"
#include "KelvraAvatar.h"
#include "KelvraChoiceMenu.h"
#include "KelvraFeedback.h"
#include "KelvraFonts.h"
#include "KitEnvironment.h"
#include "KitMetrics.h"
#include "KitText.h"
#include "MacFormSheet.h"
#include "MacLegalDocumentBody.h"
#include "MacOnlinePolicySheetView.h"
#include "MacOverlayHost.h"
#include "MacPageTitle.h"
#include "PaintBands.h"
#include "Palette.h"
#include "PhoneAuthForm.h"
#include "PhoneAuthFormView.h"
#include "PlainTextLabel.h"
#include "ProfileAboutPane.h"
#include "ProfileIdentityEditor.h"
#include "ProfilePageModel.h"
#include "ProfilePaneHairline.h"
#include "ProfilePaneHeader.h"
#include "ProfilePanes.h"
#include "ProfileRules.h"
#include "ProfileSourceRow.h"
#include "ShapePaths.h"
#include "ShownRender.h"
#include "TaskScrollArea.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr int listWidth = 320;
constexpr int columnGap = 32;
constexpr int bottomInset = 40;
constexpr int signInWidth = 480;
constexpr int avatarSide = 48;
constexpr double cardRadius = 28;

// The identity card: the account's avatar, name and id line on the card surface.
class IdentityCard : public QWidget
{
public:
    // Runs when the left button is released inside the card. It may be empty.
    std::function<void()> clicked;

    explicit IdentityCard(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("profileIdentity"));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // The inset of half a pixel keeps the one-pixel outline inside the widget, as the pen is
    // centred on the path: at a width of 320 the path runs from 0.5 to 319.5. The fill is partly
    // transparent, so the ground behind the card shows through.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPainterPath shape = ShapePaths::continuousRoundedRect(
            QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cardRadius);
        PaintBands::fillPath(p, shape, QColor::fromRgbF(1, 1, 1, 0.78f));
        p.setPen(QPen(Palette::withOpacity(Palette::inkColor(), 0.1), 1));
        PaintBands::drawPath(p, shape);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())
            && clicked)
            clicked();
    }
};

} // namespace

ProfilePage::ProfilePage(ProfilePageModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_body(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("page-profile"));
    KitEnvironment::setChipSurface(this, ChipSurface::Light);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(KitMetrics::pageMargin, 0, KitMetrics::pageMargin, 0);
    layout->setSpacing(0);
    layout->addWidget(new MacPageTitle(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "我的")), this));
    layout->addWidget(m_body, 1);

    auto *signedIn = new QWidget(m_body);
    auto *row = new QHBoxLayout(signedIn);
    // The list column reaches the foot of the page, its rows standing clear of it by the inset,
    // so the sign-out row's shadow falls inside the column.
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(columnGap);
    row->addWidget(buildListColumn(signedIn));
    auto *paneColumn = new QVBoxLayout;
    paneColumn->setContentsMargins(0, 0, 0, bottomInset);
    auto *paneCard = new GlassCardSurface(signedIn);
    paneCard->setObjectName(QStringLiteral("profilePaneCard"));
    // Left empty here. renderPane() puts the chosen pane into it and takes it out again when the
    // route changes.
    m_paneLayout = new QVBoxLayout(paneCard);
    m_paneLayout->setContentsMargins(0, 0, 0, 0);
    m_paneLayout->setSpacing(0);
    paneColumn->addWidget(paneCard);
    row->addLayout(paneColumn, 1);
    // This has to be the first widget in the stack, because render() returns to it by index 0. The
    // sign-in view is added later, and only once it is needed.
    m_body->addWidget(signedIn);

    // Changes made while another page shows are rendered when this one shows again.
    auto *shown = new ShownRender(this, [this] { render(); });
    connect(model, &ProfilePageModel::changed, shown, &ShownRender::request);
    // The first render is direct and does not wait for the page to be shown, so the widgets hold
    // the model's state from the start.
    render();
}

ProfilePage::~ProfilePage() = default;

ProfilePageModel *ProfilePage::model() const
{
    return m_model;
}

KelvraAnchoredPopover *ProfilePage::languagePopover() const
{
    return m_popover;
}

// Reads the rows from the layout, so the result has the order on screen and matches m_entries
// index by index once renderEntries() has run.
QList<ProfileSourceRow *> ProfilePage::entryRows() const
{
    QList<ProfileSourceRow *> rows;
    for (int i = 0; i < m_entriesLayout->count(); ++i) {
        if (auto *row = qobject_cast<ProfileSourceRow *>(m_entriesLayout->itemAt(i)->widget()))
            rows << row;
    }
    return rows;
}

// Builds the column once; render() fills in the texts and states later. The settings rows are kept
// in m_settings under their object names, and other methods look them up by the same strings and
// use the result unchecked, so a name changed here must be changed there as well.
QWidget *ProfilePage::buildListColumn(QWidget *parent)
{
    auto *column = new QWidget(parent);
    column->setObjectName(QStringLiteral("profileListColumn"));
    column->setFixedWidth(listWidth);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, bottomInset);
    layout->setSpacing(KitMetrics::blockSpacing);

    auto *card = new IdentityCard(column);
    card->setAccessibleName(kitText(QT_TRANSLATE_NOOP("Kelvra", "编辑个人资料")));
    card->clicked = [this] {
        if (m_model)
            m_model->setPane(ProfileRoute::Editor);
    };
    auto *cardLayout = new QHBoxLayout(card);
    const int inset = KitMetrics::tilePadding;
    cardLayout->setContentsMargins(inset, inset, inset, inset);
    cardLayout->setSpacing(14);
    // Created without a picture, an initial or a colour. render() sets all three from the account.
    m_avatar = new KelvraAvatar(std::nullopt, QString(), avatarSide, QColor(), card);
    QColor ring(Qt::white);
    ring.setAlphaF(0.8);
    m_avatar->setOutline(ring);
    cardLayout->addWidget(m_avatar);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_name = plainTextLabel(QString(), 15, QFont::Normal, Palette::inkColor(), card);
    m_idLine = plainTextLabel(QString(), 13, QFont::Medium,
                              Palette::withOpacity(Palette::inkColor(), 0.48), card);
    m_idLine->setObjectName(QStringLiteral("profileIdentityLine"));
    texts->addWidget(m_name);
    texts->addWidget(m_idLine);
    cardLayout->addLayout(texts, 1);
    m_identity = card;
    layout->addWidget(card);

    // The rows are the column's own children, so their shadows are not cut at a group's edge.
    m_entriesLayout = new QVBoxLayout;
    m_entriesLayout->setContentsMargins(0, 0, 0, 0);
    m_entriesLayout->setSpacing(6);
    layout->addLayout(m_entriesLayout);
    // The layout's own spacing is subtracted so that the two come to 32 together. The stretch
    // after it takes up the spare height and pushes the settings to the foot of the column.
    layout->addSpacing(32 - KitMetrics::blockSpacing);
    layout->addStretch(1);

    QWidget *settings = column;
    auto *settingsLayout = new QVBoxLayout;
    settingsLayout->setContentsMargins(0, 0, 0, 0);
    settingsLayout->setSpacing(6);
    // Makes one settings row, registers it and appends it, so the order of the calls is the order
    // on screen. The lambda holds this function's locals by reference and must not be kept beyond
    // it; the click handlers connected to its rows capture only the page. A null symbol gives a
    // row without an icon.
    const auto addRow
        = [&](const QString &name, const char *title, const char *symbol, bool danger) {
              auto *row = new ProfileSourceRow(
                  QString::fromUtf8(title), std::nullopt,
                  symbol ? std::optional<QString>(QString::fromUtf8(symbol)) : std::nullopt, danger,
                  settings);
              row->setObjectName(name);
              m_settings.insert(name, row);
              settingsLayout->addWidget(row);
              return row;
          };
    connect(addRow(QStringLiteral("profileAppLanguage"), QT_TRANSLATE_NOOP("Kelvra", "语言设置"),
                   "globe", false),
            &ProfileSourceRow::clicked, this, &ProfilePage::openLanguageMenu);
    connect(addRow(QStringLiteral("profileSystemNotifications"),
                   QT_TRANSLATE_NOOP("Kelvra", "系统通知"), "bell", false),
            &ProfileSourceRow::clicked, this, [this] {
                // The request is a coroutine that is not awaited here. The page reads what came of
                // it from the model's status, busy flag and message in render().
                if (m_model)
                    runDetached(m_model->requestNotifications(), "ProfilePage: notifications");
            });
    connect(addRow(QStringLiteral("profileAbout"), QT_TRANSLATE_NOOP("Kelvra", "关于"),
                   "info.circle", false),
            &ProfileSourceRow::clicked, this, [this] {
                if (m_model)
                    m_model->setPane(ProfileRoute::About);
            });
    // Added between the about row and the sign-out row, and visible only while the model has a
    // message.
    m_notificationMessage = new KelvraFeedback(settings);
    m_notificationMessage->setObjectName(QStringLiteral("profileNotificationMessage"));
    m_notificationMessage->setFont(KelvraFonts::system(11, QFont::Medium));
    m_notificationMessage->setTextColor(Palette::dangerRed());
    settingsLayout->addWidget(m_notificationMessage);
    settingsLayout->addSpacing(10);
    connect(addRow(QStringLiteral("profileSignOut"), QT_TRANSLATE_NOOP("Kelvra", "退出登录"),
                   nullptr, true),
            &ProfileSourceRow::clicked, this, [this] {
                if (m_model)
                    m_model->signOut();
            });
    layout->addLayout(settingsLayout);
    return column;
}

// Needs a model, which it uses unchecked; render() has tested it before renderPane() calls this.
// Besides returning the pane it sets the members for the header, the section, the editor and the
// error line, which renderPane() updates afterwards.
QWidget *ProfilePage::buildEditorPane()
{
    auto *pane = new QWidget;
    pane->setObjectName(QStringLiteral("profileEditorPane"));
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_editorHeader = new ProfilePaneHeader(kitText(QT_TRANSLATE_NOOP("Kelvra", "编辑信息")),
                                           kitText(m_model->editorSubtitle()), pane);
    layout->addWidget(m_editorHeader);
    layout->addWidget(new ProfilePaneHairline(false, pane));
    QScrollArea *scroll = TaskScrollArea::create(pane);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(28, 16, 28, 36);
    column->setSpacing(KitMetrics::tileSpacing);
    m_identityEditor = new ProfileIdentityEditor(m_model);
    m_identitySection = new FormSection(QString(), m_identityEditor, content);
    m_identitySection->setObjectName(QStringLiteral("profileIdentitySection"));
    column->addWidget(m_identitySection);
    m_errorLine = KelvraFeedback::failureLine(QStringLiteral("profileErrorLine"), content);
    column->addWidget(m_errorLine);
    column->addStretch(1);
    scroll->setWidget(content);
    // Has to follow setWidget(), which switches autoFillBackground on for the widget it takes. Set
    // earlier, this would be undone and the content would paint its own ground over the card.
    content->setAutoFillBackground(false);
    layout->addWidget(scroll, 1);
    return pane;
}

void ProfilePage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_model)
        return;
    // The notification status is asked for again at each showing, since the user can change it in
    // the system settings while the page is out of sight.
    m_model->contentShown();
    runDetached(m_model->refreshNotifications(), "ProfilePage: notification status");
}

void ProfilePage::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A spontaneous hide comes from the window system, for instance when the window is minimised.
    // The page is still the chosen one then, so the model is not told that it was left.
    if (m_model && !event->spontaneous())
        m_model->pageHidden();
}

void ProfilePage::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

// The card's accessible name and the editor's title are set at construction and not by render(),
// so they are renewed here. The header exists only while the editor pane is up, hence the check.
// The language popover is closed and not updated, as its labels are fixed when it opens.
void ProfilePage::retranslate()
{
    if (m_identity)
        m_identity->setAccessibleName(kitText(QT_TRANSLATE_NOOP("Kelvra", "编辑个人资料")));
    if (m_editorHeader)
        m_editorHeader->setTitle(kitText(QT_TRANSLATE_NOOP("Kelvra", "编辑信息")));
    if (m_popover)
        m_popover->close();
    render();
}

// Wraps the content of one kind of panel in an overlay host; renderPanels() reaches it through the
// panel slot. None returns null before any content is made. The deletion panel has a set height,
// while the others fit their content.
MacOverlayHost *ProfilePage::makePanel(ProfileOverlays::Panel kind)
{
    using Panel = ProfileOverlays::Panel;
    MacOverlayHost::Options options;
    options.fitsContent = true;
    switch (kind) {
    case Panel::Email:
    case Panel::Phone:
    case Panel::FaultReport:
        options.panelWidth = 480;
        break;
    case Panel::Document:
        options.panelWidth = 640;
        break;
    case Panel::Deletion:
        options.panelWidth = 560;
        options.panelHeight = 640;
        options.fitsContent = false;
        break;
    case Panel::None:
        return nullptr;
    }
    // The model is asked at the moment of the close request and not once in advance, so work that
    // starts while the panel is open can still hold it open.
    options.canClose = [model = m_model, kind] { return model && model->mayClosePanel(kind); };
    // Has to run before the casts below, because it also sets m_panelSheet.
    QWidget *content = makePanelContent(kind);
    auto *host = new MacOverlayHost(
        content, options,
        [model = m_model, kind] {
            if (model)
                model->closePanel(kind);
        },
        this);
    host->setObjectName(QStringLiteral("profilePanel"));
    // The content's own close control asks the host, which asks the close test.
    QPointer<MacOverlayHost> guard(host);
    const auto requestClose = [guard] {
        if (guard)
            guard->requestClose();
    };
    // At most one of the two casts succeeds, as m_panelSheet is null when the content is the
    // policy view. The connections have the host as their context and end with it.
    if (auto *sheet = qobject_cast<MacFormSheet *>(m_panelSheet))
        connect(sheet, &MacFormSheet::closeRequested, host, requestClose);
    if (auto *policy = qobject_cast<MacOnlinePolicySheetView *>(content))
        connect(policy, &MacOnlinePolicySheetView::closeRequested, host, requestClose);
    return host;
}

// Builds a new widget tree without a parent on each call, which makePanel() hands straight to the
// host. The result is null for None.
QWidget *ProfilePage::makePanelContent(ProfileOverlays::Panel kind)
{
    using Panel = ProfileOverlays::Panel;
    // Cleared first, so that a kind without a form sheet does not leave an earlier panel's pointer
    // for makePanel() to connect.
    m_panelSheet = nullptr;
    switch (kind) {
    case Panel::Email: {
        auto *sheet = new MacFormSheet(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "更换邮箱")),
                                       new EmailChangePanel(m_model));
        sheet->setObjectName(QStringLiteral("profileEmailSheet"));
        m_panelSheet = sheet;
        return sheet;
    }
    case Panel::Phone: {
        QWidget *form = nullptr;
        // The model may return no form, and the sheet is then created with a null content.
        if (PhoneAuthForm *phone = m_model->makePhoneForm(nullptr))
            form = new PhoneAuthFormView(phone);
        auto *sheet
            = new MacFormSheet(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "更换手机号")), form);
        sheet->setObjectName(QStringLiteral("profilePhoneSheet"));
        m_panelSheet = sheet;
        return sheet;
    }
    case Panel::Document: {
        // ProfileOverlays::visible() answers Document only while aboutPolicy() holds a value. The
        // dereference relies on that, so this kind must not be built at other times.
        const IOSLegalDocument document = *m_model->overlays()->aboutPolicy();
        // These two ids open the online policy view with the model's legal pages. A document with
        // another id is laid out from the sections it carries.
        if (document.id == QStringLiteral("terms") || document.id == QStringLiteral("privacy")) {
            auto *view = new MacOnlinePolicySheetView(document.id == QStringLiteral("terms")
                                                          ? MacLegalPolicy::Terms
                                                          : MacLegalPolicy::Privacy,
                                                      m_model->legalPages());
            view->setObjectName(QStringLiteral("profilePolicySheet"));
            return view;
        }
        QScrollArea *scroll = TaskScrollArea::create(nullptr);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        scroll->setFixedWidth(460);
        auto *body = new MacLegalDocumentBody(
            QStringLiteral("青岚星梭文化传媒有限公司 · 2026年11月11日"), document.sections);
        scroll->setWidget(body);
        // After setWidget() for the same reason as in buildEditorPane().
        body->setAutoFillBackground(false);
        auto *sheet = new MacFormSheet(document.title, scroll);
        sheet->setObjectName(QStringLiteral("profileDocumentSheet"));
        m_panelSheet = sheet;
        return sheet;
    }
    case Panel::Deletion: {
        // Its sheet closes through the form's model, as the fault report's does.
        return new AccountDeletionForm(m_model->makeAccountDeletion(nullptr));
    }
    case Panel::FaultReport: {
        return new FaultReportForm(m_model->makeFaultReport(nullptr));
    }
    case Panel::None:
        break;
    }
    return nullptr;
}

void ProfilePage::renderPanels()
{
    const ProfileOverlays::Panel kind = m_model->visiblePanel();
    // The slot is told only whether a panel is wanted and not which one, so a change of kind needs
    // an off step. From Phone to Document, the first call asks for no panel and the second asks
    // for one, built by makePanel(Document). Without the first, the slot would see the same
    // request as before.
    if (kind != m_panelKind) {
        m_panelSlot.sync(false, [] { return nullptr; });
        m_panelKind = kind;
    }
    MacOverlayHost *host = m_panelSlot.sync(kind != ProfileOverlays::Panel::None,
                                            [this, kind] { return makePanel(kind); });
    if (!host)
        return;
    // Passed on at each render and not only when the panel is made, so the sheet follows work that
    // starts or ends while it is open. For the phone panel a running sign-in counts as well, as it
    // does in ProfileOverlays::mayClose().
    if (kind == ProfileOverlays::Panel::Email) {
        if (auto *sheet = qobject_cast<MacFormSheet *>(host->content()))
            sheet->setBusy(m_model->emailChange()->isWorking());
    } else if (kind == ProfileOverlays::Panel::Phone) {
        if (auto *sheet = qobject_cast<MacFormSheet *>(host->content()))
            sheet->setBusy(m_model->overlays()->phoneBusy() || m_model->isLoggingIn());
    }
}

// Builds a new menu at each opening. The label is both the text shown and the value that comes
// back from a pick, and it marks the current language too, so two languages must not share a
// label.
void ProfilePage::openLanguageMenu()
{
    if (!m_model)
        return;
    m_model->setShowingLanguage(true);
    QStringList labels;
    for (const AppLanguage language : ProfileRules::languageOptions())
        labels << ProfileRules::languageLabel(language);
    auto *menu = new KelvraChoiceMenu(labels, ProfileRules::languageLabel(m_model->language()));
    menu->setObjectName(QStringLiteral("profileLanguageMenu"));
    connect(menu, &KelvraChoiceMenu::picked, this, [this](const QString &label) {
        if (m_model)
            m_model->pickLanguage(label);
        // The model decides whether a pick ends the choice: the popover closes only if
        // isShowingLanguage() has become false and otherwise stays open.
        if (m_popover && m_model && !m_model->isShowingLanguage())
            m_popover->close();
    });
    if (m_popover)
        m_popover->close();
    auto *popover = new KelvraAnchoredPopover(menu, this);
    // The popover deletes itself on closing, so it is not kept for the next opening.
    popover->setAttribute(Qt::WA_DeleteOnClose);
    connect(popover, &KelvraAnchoredPopover::closed, this, [this] {
        if (m_model)
            m_model->setShowingLanguage(false);
    });
    m_popover = popover;
    popover->popup(m_settings.value(QStringLiteral("profileAppLanguage")),
                   KelvraAnchoredPopover::ArrowEdge::Top);
}

void ProfilePage::render()
{
    if (!m_model)
        return;
    if (!m_model->isSignedIn()) {
        // This branch returns early, so the panels have to be synced here too. Otherwise one that
        // was open at sign-out could stay above the sign-in view.
        renderPanels();
        // Built the first time it is needed and kept in the stack, so a later sign-out shows the
        // same view again.
        if (!m_signIn) {
            auto *holder = new QWidget(m_body);
            auto *holderLayout = new QVBoxLayout(holder);
            holderLayout->setContentsMargins(0, 0, 0, 0);
            auto *entry = new AuthEntryView(m_model->makeAuthEntry(nullptr), holder);
            entry->setMaximumWidth(signInWidth);
            holderLayout->addWidget(entry, 0, Qt::AlignTop | Qt::AlignLeft);
            m_signIn = holder;
            m_body->addWidget(holder);
        }
        m_body->setCurrentWidget(m_signIn);
        return;
    }
    m_body->setCurrentIndex(0);
    const std::optional<KelvraAccount> &account = m_model->account();
    const QString name = account ? account->name : QString();
    // Being signed in and having an account are tested separately. Without account data the card
    // is hidden, but the settings and the pane are still rendered.
    m_identity->setVisible(account.has_value());
    if (account) {
        m_avatar->setUrl(account->avatarUrl);
        m_avatar->setInitial(KelvraAvatar::initialOf(name));
        m_avatar->setFallback(
            AvatarPalette::avatarPaletteColor(account->openId, account->avatarColor));
        m_avatar->setAccessibleName(kitText(QT_TRANSLATE_NOOP("Kelvra", "头像")) + QLatin1Char(' ')
                                    + name);
        m_name->setText(name);
        const QString idLine = kitText(ProfileRules::accountIdText(account->accountId));
        m_idLine->setText(idLine);
        // The card is a single click target, so the name and the id line, which are separate
        // labels inside it, are joined into one description for screen readers.
        m_identity->setAccessibleDescription(name + QStringLiteral("，") + idLine);
    }
    // Comes before renderPane(), whose placeholder looks up its title in the m_entries refreshed
    // here.
    renderEntries();
    m_settings.value(QStringLiteral("profileAppLanguage"))
        ->setDetail(ProfileRules::languageLabel(m_model->language()));
    ProfileSourceRow *notifications
        = m_settings.value(QStringLiteral("profileSystemNotifications"));
    notifications->setDetail(kitText(m_model->notificationStatus()));
    // Disabled while the model is busy with notifications, so a second click cannot start another
    // request.
    notifications->setEnabled(!m_model->notificationsBusy());
    m_settings.value(QStringLiteral("profileAbout"))
        ->setSelected(m_model->pane() == ProfileRoute::About);
    m_notificationMessage->setMessage(m_model->notificationMessage());
    m_notificationMessage->setVisible(!m_model->notificationMessage().isEmpty());
    renderPane();
    renderPanels();
}

// Replaces the rows only when the list differs from the one last shown, but sets the selection on
// every call, since the pane can change while the list stays the same.
void ProfilePage::renderEntries()
{
    const QList<ProfileEntry> entries = m_model->entries();
    if (entries != m_entries) {
        m_entries = entries;
        // takeAt() hands over the layout item but does not delete its widget, so both are deleted.
        // If only the item went, the old rows would remain as children of the column.
        while (QLayoutItem *item = m_entriesLayout->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        for (const ProfileEntry &entry : entries) {
            auto *row = new ProfileSourceRow(entry.title, entry.assetName, std::nullopt, false);
            row->setObjectName(QStringLiteral("profileEntry-") + entry.assetName);
            // Copied for the click handler, because the entry belongs to a local list that is gone
            // by the time of a click.
            const ProfileRoute route = entry.id;
            connect(row, &ProfileSourceRow::clicked, this, [this, route] {
                if (m_model)
                    m_model->setPane(route);
            });
            m_entriesLayout->addWidget(row);
            row->show();
        }
    }
    // Rows and entries share their order, so the index links them: the third row is selected when
    // m_entries.at(2) has the current route. If the route has no entry, as may be the case for the
    // editor, no row is selected.
    for (ProfileSourceRow *row : entryRows()) {
        const qsizetype at = entryRows().indexOf(row);
        row->setSelected(at < m_entries.size() && m_entries.at(at).id == m_model->pane());
    }
}

// Replaces the pane when the route has changed, and then refreshes the editor's parts on every
// call. For an unchanged route the pane widget is left standing.
void ProfilePage::renderPane()
{
    const ProfileRoute route = m_model->pane();
    if (m_paneRoute != route) {
        // A hosted pane keeps its state only while it stays chosen.
        if (m_pane) {
            // The old pane leaves the layout and is hidden at once, so it does not share the card
            // with its successor. It is deleted later and not here, because a render can be
            // running inside a signal from one of that pane's own widgets.
            m_paneLayout->removeWidget(m_pane);
            m_pane->hide();
            m_pane->deleteLater();
        }
        // These point into the pane that is going away. buildEditorPane() sets them again for the
        // editor; for another route they stay null, which retranslate() and the refresh below rely
        // on.
        m_editorHeader = nullptr;
        m_identitySection = nullptr;
        m_identityEditor = nullptr;
        m_errorLine = nullptr;
        m_paneRoute = route;
        if (route == ProfileRoute::Editor) {
            m_pane = buildEditorPane();
        } else if (route == ProfileRoute::About) {
            m_pane = new ProfileAboutPane(m_model);
        } else if (QWidget *hosted
                   = ProfilePanes::table().make(route, m_model->context(), nullptr)) {
            m_pane = hosted;
        } else {
            // A pane whose library has not come yet shows its title alone.
            QString title = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "关于"));
            // If no entry has this route, the title set above remains.
            for (const ProfileEntry &entry : std::as_const(m_entries)) {
                if (entry.id == route)
                    title = entry.title;
            }
            auto *placeholder = new QWidget;
            auto *placeholderLayout = new QVBoxLayout(placeholder);
            placeholderLayout->addWidget(
                new ProfilePaneHeader(kitText(title), QString(), placeholder));
            placeholderLayout->addStretch(1);
            m_pane = placeholder;
        }
        // A pane that brings its own object name keeps it, and only a nameless one gets the common
        // name.
        m_pane->setObjectName(m_pane->objectName().isEmpty() ? QStringLiteral("profilePane")
                                                             : m_pane->objectName());
        m_paneLayout->addWidget(m_pane);
        m_pane->show();
    }
    // Testing the header is enough for all the editor's members, since they are set and cleared
    // together. This also runs in the pass that has just built the pane.
    if (m_editorHeader) {
        m_editorHeader->setSubtitle(kitText(m_model->editorSubtitle()));
        // Disabling the section reaches the widgets inside it as well, and the avatar badge
        // answers by fading in its changeEvent().
        m_identitySection->setEnabled(m_model->canEditIdentity());
        m_identitySection->setVisible(m_model->account().has_value());
        const std::optional<QString> error = m_model->errorMessage();
        m_errorLine->setMessage(error.value_or(QString()));
        m_errorLine->setVisible(error.has_value());
    }
}
