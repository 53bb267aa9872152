/*
 * Builds the customers pane once and then redraws it from the model whenever that reports a
 * change. Clicks go to the model, whose changed signal leads back to render, so the widgets hold
 * no state of their own that decides anything. render copies the visible rows into m_listed and
 * hands their ids to the list, which binds row widgets from that copy, also later while scrolling.
 * The form panel follows the model's form object, and the two confirmations follow its pending
 * deletions. The model is held by a guarded pointer, as it may go before the page.
 */
#include "CustomersPage.h"

#include "BlockingBusyCover.h"
#include "CustomerDeletion.h"
#include "CustomerFormModel.h"
#include "CustomerFormSheet.h"
#include "CustomerKind.h"
#include "CustomerRow.h"
#include "CustomerSelection.h"
#include "CustomersPageModel.h"
#include "DeleteIrreversibleMessage.h"
#include "EmptyValueMark.h"
#include "KelvraFeedback.h"
#include "KitLocale.h"
#include "KitMetrics.h"
#include "KitText.h"
#include "MacOverlayHost.h"
#include "PendingItemConfirmation.h"
#include "ProfilePaneFrame.h"
#include "ProfilePaneHoverRow.h"
#include "ProfilePaneIcon.h"
#include "ProfilePaneList.h"
#include "ProfilePaneSourceRow.h"
#include "ProfileSelectAction.h"
#include "ProfileSelectBar.h"
#include "RecordContextMenu.h"

#include <QMessageBox>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

const char *const paneNoneMark = QT_TRANSLATE_NOOP("Kelvra", "无");
constexpr int emptyHeight = 280;
constexpr int barInset = 16;
constexpr int createHeight = 520;
constexpr int editHeight = 640;

QString countDetail(qsizetype count)
{
    // Takes the plural form for the count; the number fills the %lld.
    return kitCountText(QT_TRANSLATE_N_NOOP("Kelvra", "%lld条"), count);
}

} // namespace

CustomersPage::CustomersPage(CustomersPageModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    ProfilePaneFrame frame(this, QStringLiteral("customersPane"),
                           QT_TRANSLATE_NOOP("Kelvra", "客户管理"),
                           QT_TRANSLATE_NOOP("Kelvra", "客户与合作状态"));
    // The icon changes nothing itself: its active look and its symbol are set in render once the
    // model has switched the mode.
    m_selectIcon
        = frame.addIcon(QStringLiteral("checkmark.circle"), QT_TRANSLATE_NOOP("Kelvra", "选择"),
                        QStringLiteral("customersSelect"), [this] {
                            if (m_model)
                                m_model->toggleSelecting();
                        });
    m_addIcon = frame.addIcon(QStringLiteral("plus"), QT_TRANSLATE_NOOP("Kelvra", "添加"),
                              QStringLiteral("customersAdd"), [this] {
                                  if (m_model)
                                      m_model->beginCreatingCustomer();
                              });
    m_hint = frame.addHint(QStringLiteral("customersHint"));
    // buildFilters and buildList set the member pointers that render uses, so both have to run
    // before the render at the end of the constructor.
    QWidget *filters = buildFilters(this);
    frame.addBody(ProfilePaneFrame::twoColumns(filters, buildList(this), this));
    m_cover = frame.addCover(QT_TRANSLATE_NOOP("Kelvra", "正在删除"),
                             QStringLiteral("customersDeletingCover"));

    // The single title is shown as written; both messages say the deletion cannot be undone.
    m_confirmation = new PendingItemConfirmation(
        QStringLiteral("删除这个客户？"), kitText(QT_TRANSLATE_NOOP("Kelvra", "删除")), true,
        QString::fromUtf8(deleteIrreversibleMessage()),
        [this](const QVariant &item) {
            // The item is the customer id that render put into the confirmation.
            if (m_model)
                m_model->deletion().confirm(item.toString());
        },
        this);
    // An invalid item means that no question is open. The model has to drop its pending deletion
    // as well, or the next render would put the same question back.
    connect(m_confirmation, &PendingItemConfirmation::itemChanged, this, [this] {
        if (m_model && !m_confirmation->item().isValid())
            m_model->deletion().cancel();
    });
    // The title is empty here because it names the number of customers; render writes it once
    // there is a dialog.
    m_batchConfirmation = new PendingItemConfirmation(
        QString(), kitText(QT_TRANSLATE_NOOP("Kelvra", "删除")), true,
        QString::fromUtf8(deleteIrreversibleMessage()),
        [this](const QVariant &) {
            if (m_model)
                m_model->confirmBatchDelete();
        },
        this);
    connect(m_batchConfirmation, &PendingItemConfirmation::itemChanged, this, [this] {
        // This also arrives when the dialog closes on its delete button; the model ignores it
        // while a deletion runs.
        if (m_model && !m_batchConfirmation->item().isValid())
            m_model->cancelBatchDelete();
    });

    connect(model, &CustomersPageModel::changed, this, &CustomersPage::render);
    // The signal tells of later changes only, so the first state is drawn here.
    render();
}

CustomersPage::~CustomersPage() = default;

QWidget *CustomersPage::buildFilters(QWidget *parent)
{
    const ProfilePaneFrame::FilterColumn filters
        = ProfilePaneFrame::filterColumn(QStringLiteral("customersFilters"), parent);
    QWidget *column = filters.column;
    QVBoxLayout *stack = filters.layout;
    // The rows are added in the order of customerKindFilters, and render pairs rows and filters by
    // index, so the two must keep the same order.
    for (const QString &filter : customerKindFilters()) {
        // The count of 0 is a placeholder until the first render.
        auto *row
            = new ProfilePaneSourceRow(kitText(filter), countDetail(0), std::nullopt, 0, column);
        row->setObjectName(QStringLiteral("customersFilter-") + filter);
        // The filter is captured as its key, not as the translated text on the row, since the
        // model compares keys.
        connect(row, &ProfilePaneSourceRow::clicked, this, [this, filter] {
            if (m_model)
                m_model->setKindFilter(filter);
        });
        stack->addWidget(row);
        m_filterRows << row;
    }
    // Takes up the spare height, so that the rows stay together at the top.
    stack->addStretch(1);
    return filters.scroll;
}

QWidget *CustomersPage::buildList(QWidget *parent)
{
    auto *column = new QWidget(parent);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The order of adding matters: the empty mark becomes page 0 and the list page 1, and both
    // render and listedIds go by these numbers.
    m_listStack = new QStackedWidget(column);
    auto *emptyPage = new QWidget(m_listStack);
    auto *emptyLayout = new QVBoxLayout(emptyPage);
    emptyLayout->setContentsMargins(KitMetrics::paneInset, 0, KitMetrics::paneInset, 0);
    m_empty = new EmptyValueMark(kitText(paneNoneMark), emptyHeight, emptyPage);
    m_empty->setObjectName(QStringLiteral("customersEmpty"));
    emptyLayout->addWidget(m_empty, 0, Qt::AlignVCenter);
    m_listStack->addWidget(emptyPage);
    m_list = new ProfilePaneList(m_listStack);
    m_list->setObjectName(QStringLiteral("customersList"));
    // The first function makes a bare row, the second fills it for an index. A widget may be
    // filled many times for different customers, so the second has to set everything that depends
    // on the customer.
    m_list->setKeyedRows([this](QWidget *parent) { return makeRow(parent); },
                         [this](QWidget *widget, int index) {
                             // An index past the end of the current copy is left alone instead of
                             // being read.
                             if (!m_model || index >= m_listed.size())
                                 return;
                             // The casts are unchecked and hold because makeRow supplies these
                             // widgets, with a CustomerRow as content; another kind of row there
                             // would need a change here.
                             auto *row = static_cast<ProfilePaneHoverRow *>(widget);
                             auto *content = static_cast<CustomerRow *>(row->content());
                             const AppCustomerRecord &customer = m_listed.at(index);
                             row->setObjectName(QStringLiteral("customerRow-") + customer.id);
                             // The key is what a click reports back, so it has to change together
                             // with the customer shown.
                             row->setKey(customer.id);
                             content->setCustomer(customer);
                             // Rows built as the list scrolls take the selection of now.
                             const bool selecting = m_model->selection().isSelecting();
                             const bool selected = m_model->selection().isSelected(customer.id);
                             // The row counts as selected only in select mode, while the content
                             // gets both values, as it draws the mark for the mode and the tick
                             // for the choice.
                             row->setSelected(selecting && selected);
                             row->setDisabled(m_model->deletion().isDeleting());
                             content->setSelection(selecting, selected);
                         });
    m_listStack->addWidget(m_list);
    layout->addWidget(m_listStack, 1);

    // The bar sits below the stack and not in one of its pages, so the list gets its height back
    // when render hides it.
    m_barHolder = new QWidget(column);
    auto *barLayout = new QVBoxLayout(m_barHolder);
    barLayout->setContentsMargins(KitMetrics::paneInset, barInset, KitMetrics::paneInset, barInset);
    m_selectBar = new ProfileSelectBar(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "位")),
                                       KitLocale::current(), m_barHolder);
    m_selectBar->setObjectName(QStringLiteral("customersSelectBar"));
    connect(m_selectBar, &ProfileSelectBar::selectAllClicked, this, [this] {
        if (m_model)
            m_model->toggleSelectAll();
    });
    m_batchDelete
        = new ProfileSelectAction(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "删除")), false, true);
    m_batchDelete->setObjectName(QStringLiteral("customersBatchDelete"));
    // Asks for the confirmation; the deletion itself starts from the dialog's button.
    connect(m_batchDelete, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            m_model->requestBatchDelete();
    });
    m_selectBar->addActionWidget(m_batchDelete);
    barLayout->addWidget(m_selectBar);
    layout->addWidget(m_barHolder);
    return column;
}

// Makes an empty row with its click and menu handling. Neither handler captures a customer,
// because the list may give the widget another one later.
QWidget *CustomersPage::makeRow(QWidget *parent)
{
    auto *content = new CustomerRow;
    auto *row = new ProfilePaneHoverRow(content, true, parent);
    row->setContextMenuPolicy(Qt::CustomContextMenu);
    // The customer the row showed when the press came, as the list holds it now; one gone from
    // the list meanwhile takes no click.
    connect(row, &ProfilePaneHoverRow::keyClicked, this, [this](const QString &id) {
        if (!m_model)
            return;
        for (const AppCustomerRecord &customer : m_model->visibleRows()) {
            if (customer.id == id) {
                m_model->rowTapped(customer);
                return;
            }
        }
    });
    // Reads the customer when the menu is asked for, so it is the one the row shows at that
    // moment.
    connect(row, &QWidget::customContextMenuRequested, this, [this, row, content](QPoint at) {
        if (QMenu *menu = contextMenuFor(content->customer())) {
            // popup returns at once, so the menu cannot be deleted here and has to delete itself
            // when it closes.
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(row->mapToGlobal(at));
        }
    });
    return row;
}

// The caller owns the menu that comes back. The offer is judged at the moment of the call: none
// during a deletion, in select mode or without the right to delete.
QMenu *CustomersPage::contextMenuFor(const AppCustomerRecord &customer)
{
    if (!m_model || !m_model->offersRowDelete())
        return nullptr;
    auto *menu = new RecordContextMenu;
    QAction *remove = menu->addAction(kitText(QT_TRANSLATE_NOOP("Kelvra", "删除")));
    remove->setObjectName(QStringLiteral("customersRowDelete"));
    RecordContextMenu::markDestructive(remove);
    // The action is tied to the menu, not to the page, so it carries its own guarded pointer to
    // the model.
    QPointer<CustomersPageModel> model = m_model;
    // The customer is captured by value: the row may be bound to another one, or the list
    // replaced, while the menu is open.
    connect(remove, &QAction::triggered, menu, [model, customer] {
        if (model)
            model->deletion().requestDelete(customer);
    });
    return menu;
}

MacOverlayHost *CustomersPage::formPanel() const
{
    return m_formHost.panel();
}

QStringList CustomersPage::listedIds() const
{
    return m_listStack->currentIndex() == 1 ? m_list->keys() : QStringList();
}

void CustomersPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The cover lies over the whole page outside the layout, so its size has to follow by hand.
    m_cover->setGeometry(rect());
}

void CustomersPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Runs each time the page is shown; the model starts a load only if none was ever started.
    if (m_model)
        m_model->appeared();
}

// Draws the whole state each time and does not ask what changed, so a new piece of state needs its
// line here and a changed signal from the model.
void CustomersPage::render()
{
    if (!m_model)
        return;
    const CustomersPageModel &model = *m_model;
    const CustomerDeletion &deletion = model.deletion();
    const CustomerSelection &selection = model.selection();
    const bool deleting = deletion.isDeleting();
    m_cover->setCoverVisible(deleting);
    // A valid item stands for an open question, an empty QVariant for none.
    m_confirmation->setItem(deletion.showsConfirmation() ? QVariant(deletion.pendingDelete()->id)
                                                         : QVariant());
    const QStringList &chosen = model.selectedVisibleIds();
    m_batchConfirmation->setEnabled(!deleting);
    // The item is the number of chosen customers, not their ids; confirming takes the ids from the
    // model. With 3 chosen it is a valid 3, and even a 0 would be valid, so only the empty
    // QVariant means no request.
    m_batchConfirmation->setItem(selection.pendingBatchDelete() ? QVariant(chosen.size())
                                                                : QVariant());
    // There may be no dialog at this point; when there is one, its title follows the present
    // count.
    if (m_batchConfirmation->dialog())
        m_batchConfirmation->dialog()->setText(
            kitCountText(QT_TRANSLATE_N_NOOP("Kelvra", "删除这 %lld 位客户？"), chosen.size()));

    m_selectIcon->setVisible(model.showsSelectToggle());
    m_selectIcon->setEnabled(model.canToggleSelecting());
    m_selectIcon->setActive(selection.isSelecting());
    m_selectIcon->setSystemName(selection.isSelecting() ? QStringLiteral("checkmark.circle.fill")
                                                        : QStringLiteral("checkmark.circle"));
    m_addIcon->setEnabled(!deleting);
    m_hint->setMessage(model.hint());
    m_hint->setVisible(!model.hint().isEmpty());

    const QStringList filters = customerKindFilters();
    // Both sizes are checked, so a filter without a row or a row without a filter is skipped.
    for (qsizetype i = 0; i < filters.size() && i < m_filterRows.size(); ++i) {
        m_filterRows.at(i)->setDetail(countDetail(model.kindCount(filters.at(i))));
        m_filterRows.at(i)->setSelected(model.kindFilter() == filters.at(i));
    }

    // Has to be replaced before setKeys below, because binding a row reads m_listed by index; with
    // the old copy a row would show a customer that does not match its key.
    m_listed = model.visibleRows();
    QStringList keys;
    keys.reserve(m_listed.size());
    for (const AppCustomerRecord &customer : std::as_const(m_listed))
        keys << customer.id;
    m_listStack->setCurrentIndex(m_listed.isEmpty() ? 0 : 1);
    // Rows whose key stays are bound again, which also takes a change of selection.
    m_list->setKeys(keys);
    const bool selecting = selection.isSelecting();
    // Hidden in select mode too when the filter leaves no customers, as there is nothing to
    // select.
    m_barHolder->setVisible(selecting && !m_listed.isEmpty());
    // Counts the chosen customers that are visible: with 5 chosen and 2 of them hidden by the
    // filter, it gets 3.
    m_selectBar->setCount(chosen.size());
    m_selectBar->setAllSelected(model.allVisibleSelected());
    m_batchDelete->setEnabled(!chosen.isEmpty() && !deleting && model.canDeleteCustomers());
    renderForm();
}

void CustomersPage::renderForm()
{
    CustomerFormModel *form = m_model->form();
    // A different form object, for instance after a tap on another customer, first takes the old
    // panel away. Otherwise the slot would still be filled and the new form could be left without
    // a panel of its own.
    if (form != m_shownForm)
        m_formHost.sync(false, [] { return nullptr; });
    m_shownForm = form;
    // The function builds the panel for the present form; with no form the slot is told to be
    // empty.
    m_formHost.sync(form != nullptr, [this, form] {
        MacOverlayHost::Options options;
        options.panelWidth = KitMetrics::panelWidth;
        options.panelHeight = form->existing() ? editHeight : createHeight;
        auto *sheet = new CustomerFormSheet(form);
        auto *host = new MacOverlayHost(
            sheet, options,
            [model = m_model] {
                if (model)
                    model->closeForm();
            },
            this);
        host->setObjectName(form->existing() ? QStringLiteral("customerEditPanel")
                                             : QStringLiteral("customerCreatePanel"));
        return host;
    });
}
