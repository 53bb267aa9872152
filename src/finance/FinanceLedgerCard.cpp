/*
 * Draws the ledger card and turns input on it into calls on the page model. The header icons
 * toggle filters, calendar and selection mode, the bar acts on the selected records, and the list
 * opens records or a context menu. The card keeps almost no state of its own: render() copies
 * everything shown from the ledger and deletion models. The constructor calls it once at the end
 * and connects to no model signal, so render() has to be called again after the models change.
 * While a deletion runs, list clicks, menus and the batch button are held back.
 */
#include "FinanceLedgerCard.h"

#include "EmptyValueMark.h"
#include "FinanceDeletion.h"
#include "FinanceLedgerDelegate.h"
#include "FinanceLedgerIcon.h"
#include "FinanceLedgerListModel.h"
#include "FinanceLedgerModel.h"
#include "FinancePageModel.h"
#include "KelvraFonts.h"
#include "KitLocale.h"
#include "KitText.h"
#include "Palette.h"
#include "ProfileSelectAction.h"
#include "ProfileSelectBar.h"
#include "RecordContextMenu.h"
#include "ShapePaths.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr int cardRadius = 20;
constexpr int cardInset = 28;

} // namespace

FinanceLedgerCard::FinanceLedgerCard(FinancePageModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("financeLedgerCard"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(24, 16, 24, 16);
    header->setSpacing(12);
    auto *title = new QLabel(kitText(QT_TRANSLATE_NOOP("Kelvra", "流水明细")), this);
    title->setObjectName(QStringLiteral("financeLedgerTitle"));
    title->setFont(KelvraFonts::system(17, QFont::DemiBold));
    title->setAccessibleDescription(QStringLiteral("heading"));
    header->addWidget(title);
    header->addStretch(1);
    m_filterIcon = new FinanceLedgerIcon(QStringLiteral("line.3.horizontal.decrease"),
                                         QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "筛选流水")),
                                         false, this);
    m_filterIcon->setObjectName(QStringLiteral("financeFilterIcon"));
    // The three icon handlers change only the ledger's state; how the icons look follows in
    // render().
    connect(m_filterIcon, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            m_model->ledger().toggleFilters();
    });
    m_calendarIcon = new FinanceLedgerIcon(
        QStringLiteral("calendar"), QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "流水日期筛选")),
        false, this);
    m_calendarIcon->setObjectName(QStringLiteral("financeCalendarIcon"));
    connect(m_calendarIcon, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            m_model->ledger().toggleCalendar();
    });
    m_selectIcon = new FinanceLedgerIcon(QStringLiteral("checkmark"),
                                         QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "选择流水")),
                                         false, this);
    m_selectIcon->setObjectName(QStringLiteral("financeSelectIcon"));
    connect(m_selectIcon, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            m_model->ledger().setSelecting(!m_model->ledger().isSelecting());
    });
    header->addWidget(m_filterIcon);
    header->addWidget(m_calendarIcon);
    header->addWidget(m_selectIcon);
    column->addLayout(header);

    // The bar sits in a holder with its own margins, so hiding the holder also removes the 12
    // points below the bar.
    m_barHolder = new QWidget(this);
    auto *barLayout = new QVBoxLayout(m_barHolder);
    barLayout->setContentsMargins(cardInset, 0, cardInset, 12);
    m_selectBar = new ProfileSelectBar(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "笔")),
                                       KitLocale::current(), m_barHolder);
    m_selectBar->setObjectName(QStringLiteral("financeSelectBar"));
    connect(m_selectBar, &ProfileSelectBar::selectAllClicked, this, [this] {
        if (m_model)
            m_model->ledger().toggleSelectAll();
    });
    m_batchDelete
        = new ProfileSelectAction(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "删除")), false, true);
    m_batchDelete->setObjectName(QStringLiteral("financeBatchDelete"));
    // This only marks the batch as pending; the records are deleted when
    // FinanceDeletion::confirmBatch runs.
    connect(m_batchDelete, &QAbstractButton::clicked, this, [this] {
        if (m_model && !m_model->deletion().isDeleting())
            m_model->ledger().setPendingBatchDelete(true);
    });
    m_selectBar->addActionWidget(m_batchDelete);
    barLayout->addWidget(m_selectBar);
    column->addWidget(m_barHolder);

    auto *divider = new QWidget(this);
    divider->setFixedHeight(1);
    divider->setObjectName(QStringLiteral("financeLedgerDivider"));
    // The row's side margins line the divider up with the list's inset instead of letting it run
    // across the whole card.
    auto *dividerRow = new QHBoxLayout;
    dividerRow->setContentsMargins(cardInset, 0, cardInset, 0);
    dividerRow->addWidget(divider);
    divider->setAutoFillBackground(true);
    QPalette line = divider->palette();
    line.setColor(QPalette::Window, Palette::withOpacity(Palette::inkColor(), 0.03));
    divider->setPalette(line);
    column->addLayout(dividerRow);

    // Page 0 is the empty mark and page 1 the list; render() selects them by these numbers, so the
    // order of the addWidget calls matters.
    m_stack = new QStackedWidget(this);
    auto *emptyPage = new QWidget(m_stack);
    auto *emptyLayout = new QVBoxLayout(emptyPage);
    emptyLayout->setContentsMargins(cardInset, 16, cardInset, 24);
    m_empty = new EmptyValueMark(kitText(QT_TRANSLATE_NOOP("Kelvra", "无")), 160, emptyPage);
    m_empty->setObjectName(QStringLiteral("financeLedgerEmpty"));
    emptyLayout->addWidget(m_empty);
    emptyLayout->addStretch(1);
    m_stack->addWidget(emptyPage);

    auto *listPage = new QWidget(m_stack);
    auto *listLayout = new QVBoxLayout(listPage);
    listLayout->setContentsMargins(cardInset, 16, cardInset, 16);
    m_list = new QListView(listPage);
    listLayout->addWidget(m_list);
    m_list->setObjectName(QStringLiteral("financeLedgerList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the view measure one row and use that size for the rest, which is right only while the
    // delegate gives all rows the same height.
    m_list->setUniformItemSizes(true);
    // Selected records are tracked by id in the ledger model, so the view's own selection is
    // switched off.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setMouseTracking(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // With this policy the view emits customContextMenuRequested, which is handled below, instead
    // of handling the event itself.
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setAutoFillBackground(false);
    m_list->setStyleSheet(QString());
    m_listModel = new FinanceLedgerListModel(model, m_list);
    m_delegate = new FinanceLedgerDelegate(m_listModel, m_list);
    m_list->setModel(m_listModel);
    m_list->setItemDelegate(m_delegate);
    // A click acts on the record drawn under the pointer when the press came, looked up again
    // by its id: a load between the press and the release may have put another record in its
    // place, and one no longer shown takes no click.
    connect(m_list, &QAbstractItemView::pressed, this, [this](const QModelIndex &index) {
        m_pressedId = index.data(FinanceLedgerListModel::IdRole).toString();
    });
    connect(m_list, &QAbstractItemView::clicked, this, [this](const QModelIndex &) {
        // The exchange empties the stored id, so one press serves one click at most. If record A
        // was pressed and a reload put B in its row, A is looked up and B is left alone.
        const AppReceiptRecord *record
            = m_listModel->recordWithId(std::exchange(m_pressedId, QString()));
        if (m_model && record && !m_model->deletion().isDeleting())
            m_model->tapRecord(*record);
    });
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // For a scroll area this position is in viewport coordinates, which is what indexAt
        // expects and why the viewport, not the list, maps it to the screen.
        const QModelIndex index = m_list->indexAt(at);
        if (!index.isValid())
            return;
        if (QMenu *menu = contextMenuFor(index.row())) {
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(m_list->viewport()->mapToGlobal(at));
        }
    });
    m_stack->addWidget(listPage);
    column->addWidget(m_stack, 1);
    render();
}

// Builds the menu for one row, or returns null if the model is gone, the row has no record or a
// deletion is running. The menu has no parent, so the caller must see to its deletion; the handler
// above does so with WA_DeleteOnClose.
QMenu *FinanceLedgerCard::contextMenuFor(int row)
{
    const AppReceiptRecord *found = m_listModel->recordAt(row);
    if (!m_model || !found || m_model->deletion().isDeleting())
        return nullptr;
    // Copied because the list may be reloaded while the menu is open; the actions then still
    // concern the record that was clicked.
    const AppReceiptRecord record = *found;
    auto *menu = new RecordContextMenu;
    QAction *open = menu->addAction(kitText(QT_TRANSLATE_NOOP("Kelvra", "打开")));
    open->setObjectName(QStringLiteral("financeRowOpen"));
    // The parentless menu can outlive this card, so its actions capture a weak pointer to the
    // model and not the card itself.
    QPointer<FinancePageModel> model = m_model;
    connect(open, &QAction::triggered, menu, [model, record] {
        if (model)
            model->openRecord(record);
    });
    // Deleting is offered only outside selection mode, with the right to delete, and for records
    // that are not derived; requestDelete turns derived ones away as well.
    if (!m_model->ledger().isSelecting() && m_model->canDeleteEntries() && !record.derived) {
        QAction *remove = menu->addAction(kitText(QT_TRANSLATE_NOOP("Kelvra", "删除")));
        remove->setObjectName(QStringLiteral("financeRowDelete"));
        RecordContextMenu::markDestructive(remove);
        connect(remove, &QAction::triggered, menu, [model, record] {
            if (model)
                model->deletion().requestDelete(record);
        });
    }
    return menu;
}

// Brings each control in line with the models. It changes nothing in them, so it can be called
// repeatedly.
void FinanceLedgerCard::render()
{
    if (!m_model)
        return;
    const FinanceLedgerModel &ledger = m_model->ledger();
    const bool deleting = m_model->deletion().isDeleting();
    const bool shown = !ledger.visibleIndices().isEmpty();
    // The icon stays lit after the filter panel is closed as long as a filter is in force, so a
    // shortened list is explained; the calendar icon does the same for any period other than All.
    m_filterIcon->setActive(ledger.filtersOpen() || ledger.filtersActive());
    m_calendarIcon->setActive(ledger.calendarOpen()
                              || ledger.period().unit != FinanceReportUnit::All);
    m_calendarIcon->setAccessibleDescription(ledger.period().label());
    m_selectIcon->setVisible(m_model->canDeleteEntries());
    m_selectIcon->setActive(ledger.isSelecting());
    // Selecting needs at least one visible record, and the bar below is likewise hidden when the
    // list is empty, even if selection mode is still on.
    m_selectIcon->setEnabled(!deleting && shown);
    m_barHolder->setVisible(ledger.isSelecting() && shown);
    m_selectBar->setCount(ledger.visibleSelectedIds().size());
    m_selectBar->setAllSelected(ledger.allSelectableSelected());
    // Three conditions must hold: a visible selected record, no running deletion, and the right to
    // delete.
    m_batchDelete->setEnabled(!ledger.visibleSelectedIds().isEmpty() && !deleting
                              && m_model->canDeleteEntries());
    // Brings the rows up to date before the stack may switch to the list page.
    m_listModel->sync();
    m_list->setEnabled(!deleting);
    m_stack->setCurrentIndex(shown ? 1 : 0);
}

void FinanceLedgerCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The 1-wide outline is centred on its path, so the half-point inset keeps it inside the
    // widget: at width 400 the path runs from 0.5 to 399.5 and the stroke covers 0 to 400.
    const QPainterPath shape = ShapePaths::continuousRoundedRect(
        QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cardRadius);
    // The fill is slightly translucent, so a little of the background shows through; the outline
    // is drawn after it to stay on top.
    p.fillPath(shape, QColor::fromRgbF(1, 1, 1, 0.9));
    p.setPen(QPen(Palette::withOpacity(Palette::inkColor(), 0.05), 1));
    p.drawPath(shape);
}
