/*
 * Builds a pane of clickable rows above a fixed footer with the wordmark and the version. A click
 * asks the page model, or the overlays it holds, to do the work; the pane opens nothing itself.
 * Results come back through the model's changed() signal, on which render() reads the version and
 * the two notes again. The constructor creates the widgets without most of their texts, and
 * retranslate() fills those in and repeats this on a language change.
 */
#include "ProfileAboutPane.h"

#include "AccountLinkRow.h"
#include "BrandWordmark.h"
#include "FormSection.h"
#include "IOSLegalDocument.h"
#include "KelvraFeedback.h"
#include "KelvraFonts.h"
#include "KitText.h"
#include "Palette.h"
#include "PlainTextLabel.h"
#include "ProfileOverlays.h"
#include "ProfilePageModel.h"
#include "ProfilePaneHairline.h"
#include "ProfilePaneHeader.h"
#include "TaskScrollArea.h"

#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int inset = 28;

// Rows of one section separated by hairlines.
FormSection *rowSection(const QList<AccountLinkRow *> &rows)
{
    // Neither this widget nor the rows have a parent yet. The layout makes the rows children of
    // the content, which is then handed to the section.
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // A hairline goes before each row except the first, so three rows get two lines and none
        // at the outer edges.
        if (i > 0)
            layout->addWidget(new ProfilePaneHairline(false, content));
        layout->addWidget(rows.at(i));
    }
    return new FormSection(QString(), content);
}

} // namespace

ProfileAboutPane::ProfileAboutPane(ProfilePageModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("profileAboutPane"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_header = new ProfilePaneHeader(QString(), QString(), this);
    layout->addWidget(m_header);
    layout->addWidget(new ProfilePaneHairline(false, this));

    QScrollArea *scroll = TaskScrollArea::create(this);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(24);

    // Makes a row and records it in m_rows, in the order of creation. The object name is what
    // row() searches for, so it has to be unique within the pane.
    const auto makeRow = [this](const QString &name, const QString &titleKey) {
        auto *row = new AccountLinkRow(titleKey);
        row->setObjectName(name);
        m_rows << row;
        return row;
    };
    AccountLinkRow *update = makeRow(QStringLiteral("aboutCheckForUpdates"),
                                     QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "检查更新")));
    connect(update, &QAbstractButton::clicked, this, [this] {
        // The model is held by a QPointer and may be gone before the pane, so the click handlers
        // test it first.
        if (m_model)
            m_model->checkForUpdates();
    });
    AccountLinkRow *mail = makeRow(QStringLiteral("aboutContact"),
                                   QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "联系开发者")));
    mail->setValue(ProfilePageModel::supportMailbox());
    connect(mail, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            m_model->openSupportMail();
    });
    AccountLinkRow *fault = makeRow(QStringLiteral("aboutFaultReport"),
                                    QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "上报故障")));
    connect(fault, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            m_model->overlays()->openFaultReport();
    });
    column->addWidget(rowSection({update, mail, fault}));

    m_documentsCaption
        = plainTextLabel(QString(), 13, QFont::Medium, Palette::mutedInkColor(), content);
    column->addWidget(m_documentsCaption);
    QList<AccountLinkRow *> documentRows;
    for (const IOSLegalDocument &document : IOSLegalDocument::catalog()) {
        // Account deletion is left out here because it gets its own row below, which opens the
        // deletion overlay instead of showing a document.
        if (document.id == QStringLiteral("deletion"))
            continue;
        AccountLinkRow *row
            = makeRow(QStringLiteral("aboutDocument-") + document.id, document.title);
        // The id is copied for the click handler, which runs long after the loop variable is gone.
        // The document is looked up again by that id on each click.
        const QString id = document.id;
        connect(row, &QAbstractButton::clicked, this, [this, id] {
            if (m_model)
                m_model->overlays()->showDocument(IOSLegalDocument::find(id));
        });
        documentRows << row;
    }
    AccountLinkRow *deletion = makeRow(QStringLiteral("macAccountDeletion"),
                                       QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "注销账号")));
    connect(deletion, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            m_model->overlays()->setShowingAccountDeletion(true);
    });
    // Added after the loop, so deletion stays last in the section whatever the catalogue holds.
    documentRows << deletion;
    column->addWidget(rowSection(documentRows));

    // Both notes share this look and start without text; render() fills, shows and hides them.
    const auto note = [content](const QString &name) {
        auto *feedback = new KelvraFeedback(content);
        feedback->setObjectName(name);
        feedback->setFont(KelvraFonts::system(13, QFont::Medium));
        feedback->setTextColor(Palette::mutedInkColor());
        return feedback;
    };
    m_sentNote = note(QStringLiteral("aboutFaultReportSent"));
    m_updateNote = note(QStringLiteral("aboutUpdateNote"));
    column->addWidget(m_sentNote);
    column->addWidget(m_updateNote);
    // Takes up the spare height, so the rows stay together at the top when the content is shorter
    // than the view.
    column->addStretch(1);
    scroll->setWidget(content);
    // Must come after setWidget(), which turns the background fill on.
    content->setAutoFillBackground(false);
    // The scroll area gets the stretch, and the footer is added to the outer layout after it. The
    // footer thus keeps its place at the bottom and does not scroll with the rows.
    layout->addWidget(scroll, 1);

    auto *footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("aboutFooter"));
    auto *footerLayout = new QVBoxLayout(footer);
    footerLayout->setContentsMargins(inset, 20, inset, 20);
    footerLayout->setSpacing(12);
    footerLayout->addWidget(new BrandWordmark(105, footer), 0, Qt::AlignHCenter);
    m_tagline = plainTextLabel(QString(), 13, QFont::Medium, Palette::mutedInkColor(), footer);
    m_tagline->setAlignment(Qt::AlignHCenter);
    footerLayout->addWidget(m_tagline);
    m_version = plainTextLabel(QString(), 11, QFont::Medium, Palette::mutedInkColor(), footer);
    m_version->setObjectName(QStringLiteral("aboutVersion"));
    m_version->setAlignment(Qt::AlignHCenter);
    footerLayout->addWidget(m_version);
    layout->addWidget(footer);

    retranslate();
    // Without a model there is no signal to connect, and the pane stays as built, with an empty
    // version and empty notes.
    if (m_model)
        connect(m_model, &ProfilePageModel::changed, this, &ProfileAboutPane::render);
    render();
}

AccountLinkRow *ProfileAboutPane::row(const QString &objectName) const
{
    // A plain search through the few rows; a name that no row carries gives a null pointer, which
    // the caller has to expect.
    for (AccountLinkRow *row : m_rows) {
        if (row->objectName() == objectName)
            return row;
    }
    return nullptr;
}

void ProfileAboutPane::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void ProfileAboutPane::retranslate()
{
    m_header->setTitle(kitText(QT_TRANSLATE_NOOP("Kelvra", "关于")));
    m_documentsCaption->setText(kitText(QT_TRANSLATE_NOOP("Kelvra", "隐私与协议")));
    m_tagline->setText(kitText(QT_TRANSLATE_NOOP("Kelvra", "更效率的短视频管理工具")));
    // The notes are translated in render(), so they need it to follow the new language as well.
    render();
}

void ProfileAboutPane::render()
{
    if (!m_model)
        return;
    // Version and overlay state are read afresh on each run and not cached here, so calling this
    // more often than needed does no harm.
    m_version->setText(m_model->versionText());
    const ProfileOverlays *overlays = m_model->overlays();
    m_sentNote->setMessage(overlays->faultReportSent()
                               ? kitText(QT_TRANSLATE_NOOP("Kelvra", "故障报告已发送"))
                               : QString());
    // An empty note is hidden and not just blank, so it takes no room or spacing in the column.
    m_sentNote->setVisible(overlays->faultReportSent());
    // The overlays hold the note as a translation key, and it is put through kitText() here so
    // that it follows the current language.
    m_updateNote->setMessage(overlays->updateNote().isEmpty() ? QString()
                                                              : kitText(overlays->updateNote()));
    m_updateNote->setVisible(!overlays->updateNote().isEmpty());
}
