/*
 * Builds a sheet's widgets once and then mirrors an updater's state into them. The constructor
 * lays out the rows, connects the buttons and draws the first state; from then on the updater's
 * changed signal and language changes lead to render, which reads the state afresh and decides
 * what is shown. Clicks go the other way: they call the updater, whose changed signal brings the
 * result back through render. The updater is held by a guarded pointer, so its users here test it
 * first.
 */
#include "MacAppUpdateSheet.h"

#include "DetachedTask.h"
#include "KelvraFonts.h"
#include "KitMetrics.h"
#include "Localizer.h"
#include "MacAppUpdater.h"
#include "MacFormActionButton.h"
#include "MacFormSheet.h"
#include "Palette.h"
#include "ProgressSpinner.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int notesHeight = 120;
// Used both between the sheet's rows and inside the release block, so the block's texts keep the
// same rhythm as the rows around them.
constexpr int columnSpacing = 16;
constexpr int buttonSpacing = 12;
constexpr int buttonHeight = 44;

// Returns a label without a parent: the caller must put it in a layout or scroll area, which then
// owns it. Plain text format keeps markup in release notes or messages from being interpreted; it
// appears as typed.
QLabel *textLabel(double size, const QColor &color, QFont::Weight weight = QFont::Normal)
{
    auto *label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(KelvraFonts::system(size, weight));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// Looks the key up at the time of the call, so a label follows a language change only when its
// text is set again.
QString text(const char *key)
{
    return Localizer::text(QString::fromUtf8(key));
}

// Compares against visibility relative to the parent, because isVisible is false for everything
// while the sheet itself is hidden. With isVisible, a row that was merely waiting for the sheet to
// open would look already hidden and would never be hidden explicitly. The widget needs its parent
// by then, so the layouts come first.
void setShown(QWidget *widget, bool shown)
{
    if (widget->isVisibleTo(widget->parentWidget()) != shown)
        widget->setVisible(shown);
}

} // namespace

// Widgets are created without parents and get them as they enter a layout that belongs to a
// widget. The order of the addWidget calls is the order on screen; render later hides rows but
// never moves them.
MacAppUpdateSheet::MacAppUpdateSheet(MacAppUpdater &updater, QWidget *parent)
    : QWidget(parent)
    , m_updater(&updater)
{
    setObjectName(QStringLiteral("appUpdateSheet"));
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(columnSpacing);

    m_currentVersion = textLabel(13, Palette::mutedInkColor());
    m_currentVersion->setObjectName(QStringLiteral("updateCurrentVersion"));
    column->addWidget(m_currentVersion);

    m_checkingRow = new QWidget;
    m_checkingRow->setObjectName(QStringLiteral("updateCheckingRow"));
    auto *checking = new QHBoxLayout(m_checkingRow);
    checking->setContentsMargins(0, 0, 0, 0);
    checking->setSpacing(10);
    checking->addWidget(new ProgressSpinner(ProgressSpinner::ControlSize::Small));
    QLabel *checkingText = textLabel(14, Palette::inkColor());
    checkingText->setText(text(QT_TRANSLATE_NOOP("Kelvra", "正在检查更新…")));
    checking->addWidget(checkingText, 1);
    column->addWidget(m_checkingRow);

    m_releaseBlock = new QWidget;
    m_releaseBlock->setObjectName(QStringLiteral("updateReleaseBlock"));
    auto *release = new QVBoxLayout(m_releaseBlock);
    release->setContentsMargins(0, 0, 0, 0);
    release->setSpacing(columnSpacing);
    m_releaseTitle = textLabel(16, Palette::inkColor(), QFont::DemiBold);
    m_releaseTitle->setObjectName(QStringLiteral("updateReleaseTitle"));
    release->addWidget(m_releaseTitle);
    m_notes = textLabel(14, Palette::inkColor());
    m_notes->setObjectName(QStringLiteral("updateNotes"));
    m_notes->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_notes->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_notesScroll = new QScrollArea;
    m_notesScroll->setObjectName(QStringLiteral("updateNotesScroll"));
    // setWidget takes ownership of the label and turns its background filling on, so the call that
    // turns filling off must stay after this one.
    m_notesScroll->setWidget(m_notes);
    // Lets the label take the viewport's width, so long notes wrap and scroll vertically; the
    // horizontal bar is off and could not reveal a wider line.
    m_notesScroll->setWidgetResizable(true);
    m_notesScroll->setFrameShape(QFrame::NoFrame);
    m_notesScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_notesScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A fixed height keeps long notes from stretching the sheet; the rest is reached by scrolling.
    m_notesScroll->setFixedHeight(notesHeight);
    m_notesScroll->setAutoFillBackground(false);
    m_notesScroll->viewport()->setAutoFillBackground(false);
    // The scroll area fills its widget's background; the notes lie on the sheet's own.
    m_notes->setAutoFillBackground(false);
    release->addWidget(m_notesScroll);
    m_minimumSystem = textLabel(12, Palette::mutedInkColor());
    m_minimumSystem->setObjectName(QStringLiteral("updateMinimumSystem"));
    release->addWidget(m_minimumSystem);
    column->addWidget(m_releaseBlock);

    m_progressRow = new QWidget;
    m_progressRow->setObjectName(QStringLiteral("updateProgress"));
    auto *progress = new QVBoxLayout(m_progressRow);
    progress->setContentsMargins(0, 0, 0, 0);
    progress->setSpacing(KitMetrics::controlSpacing);
    m_bar = new QProgressBar;
    m_bar->setObjectName(QStringLiteral("updateProgressBar"));
    // The updater's progress is a fraction while the bar counts in whole steps, so render
    // multiplies by 1000: 0.4567 becomes 456.
    m_bar->setRange(0, 1000);
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(6);
    QPalette barPalette = m_bar->palette();
    barPalette.setColor(QPalette::Highlight, Palette::inkColor());
    m_bar->setPalette(barPalette);
    progress->addWidget(m_bar);
    m_spinner = new ProgressSpinner(ProgressSpinner::ControlSize::Small);
    progress->addWidget(m_spinner, 0, Qt::AlignLeft);
    m_status = textLabel(13, Palette::mutedInkColor());
    m_status->setObjectName(QStringLiteral("updateStatus"));
    progress->addWidget(m_status);
    column->addWidget(m_progressRow);

    m_saveHint = textLabel(13, Palette::mutedInkColor());
    m_saveHint->setObjectName(QStringLiteral("updateSaveHint"));
    column->addWidget(m_saveHint);

    // A plain label: the message is shown as written, never looked up.
    m_message = textLabel(13, Palette::mutedInkColor());
    m_message->setObjectName(QStringLiteral("updateMessage"));
    column->addWidget(m_message);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, KitMetrics::controlSpacing, 0, 0);
    buttons->setSpacing(buttonSpacing);
    m_cancel = new MacFormActionButton(QString(), false, false, buttonHeight);
    m_cancel->setObjectName(QStringLiteral("updateCancel"));
    m_close = new MacFormActionButton(QString(), false, false, buttonHeight);
    m_close->setObjectName(QStringLiteral("updateClose"));
    m_primary = new MacFormActionButton(QString(), true, false, buttonHeight);
    m_primary->setObjectName(QStringLiteral("updatePrimary"));
    // Equal stretch divides the row among the buttons that are visible. Hidden ones take no room,
    // so a lone cancel button fills the whole width.
    for (MacFormActionButton *button : {m_cancel, m_close, m_primary})
        buttons->addWidget(button, 1);
    column->addLayout(buttons);

    m_form = new MacFormSheet(QString(), content, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_form);

    // The sheet does not hide itself: it asks the updater, which refuses while busy and otherwise
    // clears its showing flag.
    connect(m_form, &MacFormSheet::closeRequested, this, [this] {
        if (m_updater)
            m_updater->dismissSheet();
    });
    connect(m_cancel, &QAbstractButton::clicked, this, &MacAppUpdateSheet::cancelUpdate);
    connect(m_close, &QAbstractButton::clicked, this, [this] {
        if (m_updater)
            m_updater->dismissSheet();
    });
    // What the click does is decided now, by the same canInstall test that render uses for the
    // button's text. Change both together, or the label and the action will part.
    connect(m_primary, &QAbstractButton::clicked, this, [this] {
        if (!m_updater)
            return;
        if (m_updater->canInstall())
            m_updater->installUpdate();
        else
            recheck();
    });
    // One signal covers all state changes, so a new piece of updater state needs only a line in
    // render and an emit in its setter.
    connect(&updater, &MacAppUpdater::changed, this, &MacAppUpdateSheet::render);
    // Must come last: render touches the widgets made above, and setShown relies on their parents
    // being set.
    render();
}

// Does nothing when the updater holds no cancel action, so a late click after the work has ended
// is harmless.
void MacAppUpdateSheet::cancelUpdate()
{
    if (m_updater)
        m_updater->cancelUpdate();
}

// The check is a coroutine that a click handler cannot await, so it is handed to runDetached.
// Passing true marks a user's check, which skips the automatic interval.
void MacAppUpdateSheet::recheck()
{
    if (m_updater)
        runDetached(m_updater->checkForUpdates(true), "MacAppUpdateSheet: check again");
}

void MacAppUpdateSheet::changeEvent(QEvent *event)
{
    // Looked-up texts are stored in the labels as finished strings, so they have to be set again
    // in the new language.
    if (event->type() == QEvent::LanguageChange)
        render();
    QWidget::changeEvent(event);
}

// Can run at any time and as often as wanted: it derives each row from the updater's present state
// and remembers nothing between calls.
void MacAppUpdateSheet::render()
{
    if (!m_updater)
        return;
    const MacAppUpdater &updater = *m_updater;
    const MacUpdateActivity activity = updater.activity();
    const bool busy = activity != MacUpdateActivity::Idle;
    const bool installable = updater.canInstall();

    // Busy is tested first because the release is still held during an installation, so
    // installable usually stays true then.
    m_form->setTitle(busy              ? QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "正在更新"))
                         : installable ? QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "发现新版本"))
                                       : QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "检查更新")));
    m_form->setBusy(busy);

    m_currentVersion->setText(text(QT_TRANSLATE_NOOP("Kelvra", "当前版本 %1（%2）"))
                                  .arg(MacAppUpdater::currentDisplayVersion())
                                  .arg(MacAppUpdater::currentBuild()));

    const bool checking = activity == MacUpdateActivity::Checking;
    setShown(m_checkingRow, checking);
    // The check for Checking matters when an installation starts: installUpdate enters that
    // activity with the release still held. A release that needs a newer system is not shown here;
    // only the message tells of it.
    const bool showsRelease = !checking && updater.release() && installable;
    setShown(m_releaseBlock, showsRelease);
    // The optional is empty when no release is held, so it is dereferenced only inside this
    // branch.
    if (showsRelease) {
        const MacAppRelease &release = *updater.release();
        m_releaseTitle->setText(text(QT_TRANSLATE_NOOP("Kelvra", "版本 %1（%2）"))
                                    .arg(release.version)
                                    .arg(release.build));
        m_notes->setText(release.notes);
        m_minimumSystem->setText(text(QT_TRANSLATE_NOOP("Kelvra", "需要 Debian %1 或更高版本"))
                                     .arg(release.minimumSystemVersion));
    }

    setShown(m_progressRow, busy);
    if (busy) {
        const bool downloading = activity == MacUpdateActivity::Downloading;
        // Only a download has a measurable progress; the other activities get the spinner in the
        // bar's place.
        setShown(m_bar, downloading);
        setShown(m_spinner, !downloading);
        m_bar->setValue(int(updater.progress() * 1000));
        // The status lines are shown as written.
        QString status;
        switch (activity) {
        case MacUpdateActivity::Checking:
            status = QStringLiteral("正在核对更新…");
            break;
        case MacUpdateActivity::Downloading:
            status = QStringLiteral("正在下载更新…");
            break;
        case MacUpdateActivity::Extracting:
            status = QStringLiteral("正在校验并准备安装…");
            break;
        case MacUpdateActivity::Installing:
            status = QStringLiteral("正在安装，即将重新打开星梭…");
            break;
        // Not reached inside the busy branch. With Idle listed and no default, a compiler that
        // warns about switches can point out a newly added activity.
        case MacUpdateActivity::Idle:
            break;
        }
        m_status->setText(status);
    }
    setShown(m_saveHint, !busy && installable);
    m_saveHint->setText(text(
        QT_TRANSLATE_NOOP("Kelvra", "请先保存当前修改。更新会自动安装，并退出后重新打开星梭。")));

    // The message is shown as written, its values in the places of the placeholders.
    const UpdateMessage message = updater.message();
    QString shownMessage = message.key;
    // Each arg call fills the lowest-numbered placeholder left: "a %1 b %2" with 12 and 13 becomes
    // "a 12 b %2", then "a 12 b 13". The arguments' order therefore matters.
    for (const QString &argument : message.arguments)
        shownMessage = shownMessage.arg(argument);
    m_message->setText(shownMessage);
    setShown(m_message, !message.isEmpty());

    // Busy alone is not enough: checkForUpdates registers no cancel action, and a button without
    // one would do nothing.
    setShown(m_cancel, busy && updater.hasCancellation());
    m_cancel->setText(text(QT_TRANSLATE_NOOP("Kelvra", "取消更新")));
    setShown(m_close, !busy);
    // With an installable release this button means "later": dismissSheet then records the build,
    // so automatic checks stop opening the sheet for it.
    m_close->setText(installable ? text(QT_TRANSLATE_NOOP("Kelvra", "稍后"))
                                 : text(QT_TRANSLATE_NOOP("Kelvra", "关闭")));
    setShown(m_primary, !busy);
    m_primary->setText(installable ? text(QT_TRANSLATE_NOOP("Kelvra", "更新并重启"))
                                   : text(QT_TRANSLATE_NOOP("Kelvra", "重新检查")));
    // Shown and hidden rows change the sheet's preferred size, so the surrounding layout is told
    // to ask for it again.
    updateGeometry();
}
