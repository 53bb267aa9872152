/*
 * Builds a two-column pane once and afterwards redraws it in place: the constructor makes the
 * widgets and connects the model's `changed` signal to render(), which copies the model's state
 * into them. Clicks run the other way, into the model, and reach the screen again through that
 * same signal. Rows are filled by index into m_listed, so render() has to store the visible
 * records there before it hands their keys to the list. The model is held weakly, so handlers test
 * it before use. The edit panel is handled last, being opened, swapped or dropped to match the
 * model's current edit object.
 */
#include "PublishCenterPage.h"

#include "BlockingBusyCover.h"
#include "DetachedTask.h"
#include "EmptyValueMark.h"
#include "KelvraFeedback.h"
#include "KitLocale.h"
#include "KitMetrics.h"
#include "KitText.h"
#include "MacOverlayHost.h"
#include "Palette.h"
#include "ProfilePaneFrame.h"
#include "ProfilePaneHoverRow.h"
#include "ProfilePaneIcon.h"
#include "ProfilePaneList.h"
#include "ProfilePaneSourceRow.h"
#include "ProfileSelectAction.h"
#include "ProfileSelectBar.h"
#include "PublishCenterModel.h"
#include "PublishEditModel.h"
#include "PublishEditSheet.h"
#include "PublishRecordRow.h"

#include <QResizeEvent>
#include <QScrollArea>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

const char *const paneNoneMark = QT_TRANSLATE_NOOP("Kelvra", "无");
constexpr int emptyHeight = 280;
constexpr int barBottom = 20;
constexpr int actionSpacing = 16;
constexpr int sheetWidth = 480;
constexpr int sheetHeight = 520;

QString countDetail(qsizetype count)
{
    return kitCountText(QT_TRANSLATE_N_NOOP("Kelvra", "%lld条"), count);
}

} // namespace

// The order of the stack's pages matters: the empty mark goes in first as page 0 and the two
// columns second as page 1, the numbers that render() and showsList() use. The closing render()
// touches widgets from both build methods and the cover without null checks, so it can run only
// once they exist.
PublishCenterPage::PublishCenterPage(PublishCenterModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    ProfilePaneFrame frame(this, QStringLiteral("publishCenterPane"),
                           QT_TRANSLATE_NOOP("Kelvra", "发布中心"),
                           QT_TRANSLATE_NOOP("Kelvra", "改链接、时间、赠送"));
    m_selectIcon
        = frame.addIcon(QStringLiteral("checkmark.circle"), QT_TRANSLATE_NOOP("Kelvra", "选择"),
                        QStringLiteral("publishSelect"), [this] {
                            if (m_model)
                                m_model->toggleSelecting();
                        });
    m_hint = frame.addHint(QStringLiteral("publishHint"));

    m_stack = new QStackedWidget(this);
    auto *emptyPage = new QWidget(m_stack);
    auto *emptyLayout = new QVBoxLayout(emptyPage);
    emptyLayout->setContentsMargins(KitMetrics::paneInset, 0, KitMetrics::paneInset, 0);
    m_empty = new EmptyValueMark(kitText(paneNoneMark), emptyHeight, emptyPage);
    m_empty->setObjectName(QStringLiteral("publishEmpty"));
    emptyLayout->addWidget(m_empty, 0, Qt::AlignVCenter);
    m_stack->addWidget(emptyPage);
    QWidget *accounts = buildAccounts(m_stack);
    QWidget *area = ProfilePaneFrame::twoColumns(accounts, buildRecords(m_stack), m_stack);
    m_stack->addWidget(area);
    frame.addBody(m_stack);
    m_cover = frame.addCover(QT_TRANSLATE_NOOP("Kelvra", "正在处理"),
                             QStringLiteral("publishBusyCover"));

    connect(model, &PublishCenterModel::changed, this, &PublishCenterPage::render);
    render();
}

PublishCenterPage::~PublishCenterPage() = default;

// The stretch added here stays last in the column. renderAccounts() inserts its rows at indexes
// before it, so the rows gather at the top and spare height falls below them.
QWidget *PublishCenterPage::buildAccounts(QWidget *parent)
{
    const ProfilePaneFrame::FilterColumn filters
        = ProfilePaneFrame::filterColumn(QStringLiteral("publishAccounts"), parent);
    m_accountColumn = filters.column;
    m_accountLayout = filters.layout;
    m_accountLayout->addStretch(1);
    return filters.scroll;
}

QWidget *PublishCenterPage::buildRecords(QWidget *parent)
{
    auto *column = new QWidget(parent);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_list = new ProfilePaneList(column);
    m_list->setObjectName(QStringLiteral("publishList"));
    // The first callback makes an unfilled row, the second fills the row for an index of m_listed.
    // The casts below hold because makeRow() puts a PublishRecordRow inside a ProfilePaneHoverRow;
    // changing either type there means changing the casts too.
    m_list->setKeyedRows([this](QWidget *parent) { return makeRow(parent); },
                         [this](QWidget *widget, int index) {
                             // An index past the records of the last render is left undrawn rather
                             // than read out of bounds.
                             if (!m_model || index >= m_listed.size())
                                 return;
                             auto *row = static_cast<ProfilePaneHoverRow *>(widget);
                             auto *content = static_cast<PublishRecordRow *>(row->content());
                             const KelvraVideoRecord &record = m_listed.at(index);
                             const PublishCenterModel &model = *m_model;
                             row->setObjectName(QStringLiteral("publishRow-") + record.id);
                             row->setKey(record.id);
                             // The record is set afresh when it differs or when the row has no
                             // date line yet. For an unchanged record the date line is not worked
                             // out again, so a redraw for a selection change alone skips this.
                             if (content->record() != record || content->dateLine().isEmpty()) {
                                 content->setRecord(record, model.dateLine(record),
                                                    model.showsGift());
                                 row->setAccessibleName(model.accessibilityLabel(record));
                             } else if (content->showsGift() != model.showsGift()) {
                                 // The record is the same and just the right to see the gift flag
                                 // changed: the row keeps its date line, while the spoken label is
                                 // asked for again.
                                 content->setRecord(record, content->dateLine(), model.showsGift());
                                 row->setAccessibleName(model.accessibilityLabel(record));
                             }
                             const bool selecting = model.isSelecting();
                             const bool selected = model.selectedIds().contains(record.id);
                             row->setAccessibleDescription(
                                 kitText(selecting ? QT_TRANSLATE_NOOP("Kelvra", "选择这条发布")
                                                   : QT_TRANSLATE_NOOP("Kelvra", "打开发布")));
                             // The highlight needs selecting mode as well as the id in the
                             // selection, so ids left over from an earlier selection would not
                             // show outside that mode.
                             row->setSelected(selecting && selected);
                             row->setDisabled(model.isWorking());
                             content->setSelection(selecting, selected);
                         });
    layout->addWidget(m_list, 1);

    // The holder carries the bar's margins, so hiding it in render() takes the bottom gap away
    // along with the bar and leaves the height to the list.
    m_barHolder = new QWidget(column);
    auto *barLayout = new QVBoxLayout(m_barHolder);
    barLayout->setContentsMargins(KitMetrics::paneInset, 0, KitMetrics::paneInset, barBottom);
    m_selectBar = new ProfileSelectBar(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "条")),
                                       KitLocale::current(), m_barHolder);
    m_selectBar->setObjectName(QStringLiteral("publishSelectBar"));
    connect(m_selectBar, &ProfileSelectBar::selectAllClicked, this, [this] {
        if (m_model)
            m_model->toggleSelectAll();
    });
    // The batch actions are there only while the account may see the gift field; render()
    // shows or hides them with the right.
    m_giftActions = new QWidget(m_selectBar);
    m_giftActions->setObjectName(QStringLiteral("publishBatchActions"));
    auto *actions = new QHBoxLayout(m_giftActions);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(actionSpacing);
    m_count = new ProfileSelectAction(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "计入")), false,
                                      false, Palette::withOpacity(Palette::inkColor(), 0.46));
    m_count->setObjectName(QStringLiteral("publishBatchCount"));
    // Both batch buttons start the same model task, with false for counted here and true for gift
    // below. A click handler cannot await it, so it runs detached.
    connect(m_count, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            runDetached(m_model->applyGiftToSelection(false), "PublishCenterPage: count");
    });
    actions->addWidget(m_count);
    m_gift
        = new ProfileSelectAction(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "赠送")), false, true);
    m_gift->setObjectName(QStringLiteral("publishBatchGift"));
    connect(m_gift, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            runDetached(m_model->applyGiftToSelection(true), "PublishCenterPage: gift");
    });
    actions->addWidget(m_gift);
    m_selectBar->addActionWidget(m_giftActions);
    barLayout->addWidget(m_selectBar);
    layout->addWidget(m_barHolder);
    return column;
}

// Gives a bare row: its name, key, record and state come later from the fill callback in
// buildRecords(). The click carries the key set there, not an index, so the handler does not
// depend on where the row stands in the list.
QWidget *PublishCenterPage::makeRow(QWidget *parent)
{
    auto *content = new PublishRecordRow;
    auto *row = new ProfilePaneHoverRow(content, true, parent);
    // The record the row showed when the press came, as the list holds it now; one gone from
    // the list meanwhile takes no click.
    connect(row, &ProfilePaneHoverRow::keyClicked, this, [this](const QString &id) {
        if (!m_model)
            return;
        // Looks in the model's present rows, not in m_listed, which dates from the last render.
        // The return stops at the first match, so one click acts once.
        for (const KelvraVideoRecord &record : m_model->visibleRows()) {
            if (record.id == id) {
                m_model->openOrToggleRow(record);
                return;
            }
        }
    });
    return row;
}

MacOverlayHost *PublishCenterPage::sheetPanel() const
{
    return m_sheetHost.panel();
}

// Follows the page that render() chose, so it is true as soon as there is an account group, even
// if the record list beside it is empty.
bool PublishCenterPage::showsList() const
{
    return m_stack->currentIndex() == 1;
}

void PublishCenterPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The cover's geometry is set by hand so that it spans the whole page, header and hint
    // included.
    m_cover->setGeometry(rect());
}

void PublishCenterPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, such as the restoring of a minimised
    // window, and is passed over; the model hears of shows made by the program itself.
    if (m_model && !event->spontaneous())
        m_model->appeared();
}

// Expects a live model, which render() has checked. The rows are rebuilt when the ordered list of
// names differs, so going from A, B to B, A counts as a change; otherwise the existing rows stay
// and just their counts and selection are refreshed. Either way row i belongs to group i
// afterwards, which the second loop relies on.
void PublishCenterPage::renderAccounts()
{
    const QList<PublishAccountGroup> &groups = m_model->accountGroups();
    QStringList names;
    names.reserve(groups.size());
    for (const PublishAccountGroup &group : groups)
        names << group.name;
    if (names != m_accountNames) {
        m_accountNames = names;
        // Made again only when the accounts themselves changed.
        for (ProfilePaneSourceRow *row : std::as_const(m_accountRows))
            row->deleteLater();
        // Deletion is deferred because this rebuild can start inside a row's own click: if
        // chooseAccount() signals `changed` before it returns, the row must outlive its handler.
        m_accountRows.clear();
        for (qsizetype i = 0; i < groups.size(); ++i) {
            // A copy for the click handler below, which may run long after the model's groups have
            // changed.
            const QString name = groups.at(i).name;
            auto *row = new ProfilePaneSourceRow(name, QString(), std::nullopt, 0, m_accountColumn);
            row->setObjectName(QStringLiteral("publishAccount-") + name);
            connect(row, &ProfilePaneSourceRow::clicked, this, [this, name] {
                if (m_model)
                    m_model->chooseAccount(name);
            });
            // Rows go in at 0, 1, 2 and so on, ahead of the old rows that still wait for deletion
            // and ahead of the stretch.
            m_accountLayout->insertWidget(int(i), row);
            // A child created under a parent that is already on screen stays hidden until it is
            // shown.
            row->show();
            m_accountRows << row;
        }
    }
    for (qsizetype i = 0; i < groups.size(); ++i) {
        ProfilePaneSourceRow *row = m_accountRows.at(i);
        row->setDetail(countDetail(groups.at(i).rows.size()));
        row->setSelected(groups.at(i).name == m_model->selectedAccountKey());
    }
}

void PublishCenterPage::render()
{
    if (!m_model)
        return;
    const PublishCenterModel &model = *m_model;
    const bool working = model.isWorking();
    m_cover->setCoverVisible(working);
    m_selectIcon->setVisible(model.canEdit());
    m_selectIcon->setEnabled(model.canToggleSelecting());
    m_selectIcon->setActive(model.isSelecting());
    m_selectIcon->setSystemName(model.isSelecting() ? QStringLiteral("checkmark.circle.fill")
                                                    : QStringLiteral("checkmark.circle"));
    m_hint->setMessage(model.hint());
    m_hint->setVisible(!model.hint().isEmpty());

    m_stack->setCurrentIndex(model.accountGroups().isEmpty() ? 0 : 1);
    renderAccounts();
    // Kept as a copy, and stored before setKeys(), because the fill callback reads records from
    // m_listed by index. Keys sent first could be drawn with the records of the previous render.
    m_listed = model.visibleRows();
    QStringList keys;
    keys.reserve(m_listed.size());
    for (const KelvraVideoRecord &record : std::as_const(m_listed))
        keys << record.id;
    m_list->setKeys(keys);
    // Selecting mode with an empty list shows no bar, since there is nothing to act on.
    m_barHolder->setVisible(model.isSelecting() && !m_listed.isEmpty());
    m_selectBar->setCount(model.selectedVisibleIds().size());
    m_selectBar->setAllSelected(model.allVisibleSelected());
    m_giftActions->setVisible(model.showsGift());
    m_count->setEnabled(model.canApplyGift());
    m_gift->setEnabled(model.canApplyGift());
    renderSheet();
}

// Keeps the panel in step with the model's edit object. Moving from record A to record B first
// empties the slot and then asks for a panel again, so B gets a sheet built on its own model; a
// redraw while A stays open skips the emptying. With no edit object the second call passes false
// and the panel goes. If A's model was destroyed meanwhile, m_shownSheet reads as null and B still
// counts as new.
void PublishCenterPage::renderSheet()
{
    PublishEditModel *sheet = m_model->editing();
    if (sheet != m_shownSheet)
        m_sheetHost.sync(false, [] { return nullptr; });
    m_shownSheet = sheet;
    m_sheetHost.sync(sheet != nullptr, [this, sheet] {
        MacOverlayHost::Options options;
        options.panelWidth = sheetWidth;
        options.panelHeight = sheetHeight;
        // The dismissal handler ends the edit in the model instead of removing the panel itself.
        // It captures its own weak pointer to the model, so it does not reach through the page.
        auto *host = new MacOverlayHost(
            new PublishEditSheet(sheet), options,
            [model = m_model] {
                if (model)
                    model->closeEditing();
            },
            this);
        host->setObjectName(QStringLiteral("publishEditPanel"));
        return host;
    });
}
