/*
 * Builds the dashboard's widgets once and then only refills them from the model. The tiles and the
 * two chart areas are redrawn by renderTiles and renderCharts, which run at construction, on the
 * model's tilesChanged and chartsChanged, and in the language callback. User input takes the other
 * way: a tile click calls openTile, and a toggled switch writes into the model's switches. The
 * model is held weakly, so clicks and redraws do nothing once it is gone.
 */
#include "FinanceDashboardView.h"

#include "FinanceChartArea.h"
#include "FinanceCompositionCard.h"
#include "FinanceDashboardModel.h"
#include "FinanceDashboardSwitches.h"
#include "FinanceMonthlyChart.h"
#include "FinanceTotalsTile.h"
#include "HoverCardSurface.h"
#include "KelvraFonts.h"
#include "KitMetrics.h"
#include "KitText.h"
#include "LanguageFollower.h"
#include "Palette.h"
#include "MacSwitch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

using Switch = FinanceDashboardSwitches::Switch;

constexpr int trendHeight = 210;
constexpr int profitHeight = 250;
constexpr int cardPadding = 16;
constexpr int columnSpacing = 12;

// One switch in a chart card's header. The profit flag picks the card; the label is shown
// untranslated, while accessibleKey is looked up in the current language.
struct SwitchRow
{
    bool profit;
    const char *label;
    Switch which;
    const char *accessibleKey;
    const char *objectName;
};

// Rows of one card appear from left to right in this order. m_switches keeps the row number beside
// each button, and later lookups of the key and the switch go through that number.
const SwitchRow switchRows[] = {
    {true, "收入", Switch::IncomeBars, QT_TRANSLATE_NOOP("Kelvra", "利润图收入"),
     "financeProfitIncomeSwitch"},
    {true, "支出", Switch::ExpenseBars, QT_TRANSLATE_NOOP("Kelvra", "利润图支出"),
     "financeProfitExpenseSwitch"},
    {true, "利润", Switch::Profit, QT_TRANSLATE_NOOP("Kelvra", "利润图利润"),
     "financeProfitProfitSwitch"},
    {false, "收入", Switch::IncomeTrend, QT_TRANSLATE_NOOP("Kelvra", "趋势图收入"),
     "financeTrendIncomeSwitch"},
    {false, "支出", Switch::ExpenseTrend, QT_TRANSLATE_NOOP("Kelvra", "趋势图支出"),
     "financeTrendExpenseSwitch"},
};

QLabel *cardTitle(const char *key, QWidget *parent)
{
    auto *title = new QLabel(parent);
    title->setFont(KelvraFonts::system(17, QFont::DemiBold));
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, Palette::inkColor());
    title->setPalette(palette);
    LanguageFollower::follow(title, [title, key] { title->setText(kitText(key)); });
    return title;
}

} // namespace

FinanceDashboardView::FinanceDashboardView(FinanceDashboardModel *model, QWidget *parent)
    : QScrollArea(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("financeDashboard"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    viewport()->setAutoFillBackground(false);

    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(content);
    // Room for the cards' shadows at the sides.
    column->setContentsMargins(KitMetrics::shadowRoom, 12, KitMetrics::shadowRoom, 40);
    column->setSpacing(columnSpacing);

    auto *totals = new QVBoxLayout;
    totals->setSpacing(KitMetrics::blockSpacing);
    static const char *const tileNames[5]
        = {"financeTotalIncome", "financeTotalExpense", "financeTotalProfit",
           "financeTotalReceivable", "financeTotalPayable"};
    // Three tiles share the upper row and two the lower. Stretch is equal within a row, so the
    // lower tiles come out wider.
    QHBoxLayout *rows[2] = {new QHBoxLayout, new QHBoxLayout};
    // The index is cast to FinanceTile, so tileNames and m_tiles must keep the enum's order: i = 3
    // is Receivable, named financeTotalReceivable, the first tile of the lower row.
    for (int i = 0; i < 5; ++i) {
        auto *tile = new FinanceTotalsTile(content);
        tile->setObjectName(QLatin1String(tileNames[i]));
        m_tiles[i] = tile;
        connect(tile, &QAbstractButton::clicked, this, [this, i] {
            if (m_model)
                m_model->openTile(FinanceTile(i));
        });
        rows[i < 3 ? 0 : 1]->addWidget(tile, 1);
    }
    for (QHBoxLayout *row : rows) {
        row->setSpacing(KitMetrics::blockSpacing);
        totals->addLayout(row);
    }
    column->addLayout(totals);

    // chartCard sets m_trendArea through its reference parameter, as the later call does for
    // m_profitArea. Both calls must come before the chart() accesses below, since the pointers are
    // null until then.
    column->addWidget(chartCard(QT_TRANSLATE_NOOP("Kelvra", "趋势"), false, m_trendArea, content));
    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(columnSpacing);
    bottom->setAlignment(Qt::AlignTop);
    bottom->addWidget(chartCard(QT_TRANSLATE_NOOP("Kelvra", "利润"), true, m_profitArea, content),
                      1, Qt::AlignTop);
    m_composition = new FinanceCompositionCard(model, content);
    bottom->addWidget(m_composition, 0, Qt::AlignTop);
    column->addLayout(bottom);
    column->addStretch(1);
    setWidget(content);
    // The scroll area fills what it holds; the page wash shows through instead.
    content->setAutoFillBackground(false);

    m_trendArea->chart()->setObjectName(QStringLiteral("financeTrendChart"));
    m_profitArea->chart()->setObjectName(QStringLiteral("financeProfitChart"));
    // Accessible names and tooltips are plain strings once set, so they are looked up again here.
    // Tiles and charts are redrawn too, because their text depends on the language as well.
    LanguageFollower::follow(this, [this] {
        FinanceMonthlyChart *profit = m_profitArea->chart();
        profit->setAccessibleName(kitText(
            QT_TRANSLATE_NOOP("Kelvra", "每月利润图，收入、支出柱和利润标注可独立显示，单位元")));
        profit->setToolTip(kitText(
            QT_TRANSLATE_NOOP("Kelvra", "利润为收入减支出，分摊费用计入对应月份；开关只控制显示")));
        FinanceMonthlyChart *trend = m_trendArea->chart();
        trend->setAccessibleName(kitText(
            QT_TRANSLATE_NOOP("Kelvra", "每月收支趋势，收入蓝线、支出红线，可独立显示，单位元")));
        trend->setToolTip(
            kitText(QT_TRANSLATE_NOOP("Kelvra", "启用分摊的费用计入对应月份，只计至今日")));
        for (const auto &[button, row] : m_switches)
            button->setAccessibleName(kitText(switchRows[row].accessibleKey));
        renderTiles();
        renderCharts();
    });

    // Tiles and charts have separate signals, so a change that concerns one group leaves the other
    // alone.
    connect(model, &FinanceDashboardModel::tilesChanged, this, &FinanceDashboardView::renderTiles);
    connect(model, &FinanceDashboardModel::chartsChanged, this,
            &FinanceDashboardView::renderCharts);
    renderTiles();
    renderCharts();
}

// Builds the card for one chart: a header with the title on the left and its switches on the
// right, and the chart area below. The new area is handed back through the reference and the card
// is returned for the caller to place. With profit set, the card takes three switches from the
// table, otherwise two.
QWidget *FinanceDashboardView::chartCard(const char *title, bool profit, FinanceChartArea *&area,
                                         QWidget *parent)
{
    auto *card = new HoverCardSurface(28, false, parent);
    card->setObjectName(profit ? QStringLiteral("financeProfitCard")
                               : QStringLiteral("financeTrendCard"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(cardPadding, cardPadding, cardPadding, cardPadding);
    column->setSpacing(columnSpacing);
    auto *header = new QHBoxLayout;
    header->setSpacing(KitMetrics::controlSpacing);
    header->addWidget(cardTitle(title, card));
    header->addStretch(1);
    for (int row = 0; row < 5; ++row) {
        if (switchRows[row].profit != profit)
            continue;
        // The switch labels are shown as written.
        auto *button = new MacSwitch(QString::fromUtf8(switchRows[row].label),
                                     MacSwitch::Size::Small, card);
        button->setObjectName(QLatin1String(switchRows[row].objectName));
        const Switch which = switchRows[row].which;
        // The handler only stores the choice; the chart is redrawn when the model emits
        // chartsChanged.
        connect(button, &QAbstractButton::toggled, this, [this, which](bool on) {
            if (m_model)
                m_model->switches().set(which, on);
        });
        // Kept for renderCharts, which sets the checked state, and for the language callback,
        // which renews the accessible name.
        m_switches.append({button, row});
        header->addWidget(button);
    }
    column->addLayout(header);
    area = new FinanceChartArea(profit ? profitHeight : trendHeight, card);
    column->addWidget(area);
    return card;
}

void FinanceDashboardView::renderTiles()
{
    if (!m_model)
        return;
    for (int i = 0; i < 5; ++i)
        m_tiles[i]->setFace(m_model->tile(FinanceTile(i)));
}

void FinanceDashboardView::renderCharts()
{
    if (!m_model)
        return;
    for (const auto &[button, row] : m_switches) {
        // setChecked emits toggled when the state changes, which would send the model's own value
        // back to it as if the user had clicked. The blocker lasts for one pass of the loop.
        const QSignalBlocker blocker(button);
        button->setChecked(m_model->switches().isOn(switchRows[row].which));
    }
    // Both charts switch together: either each gets its series, or both show the same withheld
    // text in place of figures.
    if (m_model->showsFigures()) {
        m_trendArea->showChart(m_model->trendSeries());
        m_profitArea->showChart(m_model->profitSeries());
    } else {
        m_trendArea->showWithheld(m_model->withheldKey());
        m_profitArea->showWithheld(m_model->withheldKey());
    }
}
