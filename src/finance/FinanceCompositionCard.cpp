/*
 * Shows how income or expense divides into parts, as a pie with a legend. render is the path from
 * the model to the widgets: it runs at the end of construction, on compositionChanged and on a
 * language change, and raises one of three stacked pages, for withheld figures, no parts, or the
 * chart. The picker goes the other way, writing the choice into the model rather than drawing
 * anything itself. The legend keeps a copy of the parts it last showed, to skip needless
 * rebuilding.
 */
#include "FinanceCompositionCard.h"

#include "EmptyValueMark.h"
#include "FinanceCompositionPie.h"
#include "FinanceDashboardModel.h"
#include "FinanceMoney.h"
#include "KelvraFonts.h"
#include "KitText.h"
#include "LanguageFollower.h"
#include "LazyTileGrid.h"
#include "MiddleElidedLabel.h"
#include "Palette.h"
#include "MacSegmentedControl.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// One height for the three pages, so the card doesn't change size when render switches between
// them.
constexpr int contentHeight = 250;
// Wider than its two texts need: two even halves.
constexpr int compositionPickerWidth = 112;

// A round colour mark that can be recoloured in place, since a legend row may be refilled with
// another part.
class LegendDot : public QWidget
{
public:
    LegendDot(const QColor &color, QWidget *parent)
        : QWidget(parent)
        , m_color(color)
    {
        setFixedSize(7, 7);
    }

    void setColor(const QColor &color)
    {
        if (color == m_color)
            return;
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawEllipse(QRectF(rect()));
    }

private:
    QColor m_color;
};

QLabel *legendLabel(const QString &text, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Plain text, so that markup characters are shown as written and not parsed as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(KelvraFonts::system(11, QFont::Medium));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

} // namespace

// One legend row: dot, title, amount and share of a part.
class FinanceCompositionCard::LegendRow : public QWidget
{
public:
    explicit LegendRow(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("financeCompositionRow"));
        auto *line = new QHBoxLayout(this);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(6);
        m_dot = new LegendDot(QColor(), this);
        line->addWidget(m_dot, 0, Qt::AlignVCenter);
        m_title = new MiddleElidedLabel(this);
        m_title->setObjectName(QStringLiteral("financeCompositionTitle"));
        m_title->setFont(KelvraFonts::system(11, QFont::Medium));
        line->addWidget(m_title, 1);
        line->addSpacing(2);
        m_amount = legendLabel(QString(), Palette::inkColor(), this);
        m_amount->setObjectName(QStringLiteral("financeCompositionAmount"));
        line->addWidget(m_amount);
        m_share = legendLabel(QString(), Palette::mutedInkColor(), this);
        m_share->setObjectName(QStringLiteral("financeCompositionShare"));
        // A fixed share width lines the amounts up at one right edge across the rows, whatever the
        // share text.
        m_share->setFixedWidth(28);
        m_share->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->addWidget(m_share);
    }

    // Refills a row that may already show another part: the id property is replaced each time, and
    // texts are set where they differ. The share comes in ready-made, because it is the model that
    // works it out.
    void set(const FinanceCompositionSlice &slice, const QColor &color, const QString &share)
    {
        setProperty("sliceId", slice.id);
        m_dot->setColor(color);
        const QString title = FinanceDashboardRules::sliceTitleText(slice);
        if (m_title->fullText() != title)
            m_title->setFullText(title);
        const QString amount = FinanceMoney::yuanText(slice.cents);
        if (m_amount->text() != amount)
            m_amount->setText(amount);
        if (m_share->text() != share)
            m_share->setText(share);
    }

private:
    LegendDot *m_dot;
    MiddleElidedLabel *m_title;
    QLabel *m_amount;
    QLabel *m_share;
};

FinanceCompositionCard::FinanceCompositionCard(FinanceDashboardModel *model, QWidget *parent)
    : HoverCardSurface(28, false, parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("financeCompositionCard"));
    setFixedWidth(300);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    auto *title = new QLabel(this);
    title->setFont(KelvraFonts::system(17, QFont::DemiBold));
    QPalette ink = title->palette();
    ink.setColor(QPalette::WindowText, Palette::inkColor());
    title->setPalette(ink);
    LanguageFollower::follow(
        title, [title] { title->setText(kitText(QT_TRANSLATE_NOOP("Kelvra", "构成"))); });
    header->addWidget(title);
    header->addStretch(1);
    // Income or expense: the second segment shows the expense.
    m_picker = new MacSegmentedControl(this);
    m_picker->setObjectName(QStringLiteral("financeCompositionPicker"));
    m_picker->setFixedWidth(compositionPickerWidth);
    LanguageFollower::follow(m_picker, [picker = m_picker] {
        picker->setTexts({kitText(QT_TRANSLATE_NOOP("Kelvra", "收入")),
                          kitText(QT_TRANSLATE_NOOP("Kelvra", "支出"))});
        picker->setAccessibleName(kitText(QT_TRANSLATE_NOOP("Kelvra", "构成类型")));
    });
    connect(m_picker, &MacSegmentedControl::currentIndexChanged, this, [this](int index) {
        // render moves the picker to match the model, which can arrive here as a change too;
        // comparing with the model first keeps that from being written back.
        if (m_model && (index == 1) != m_model->compositionExpense())
            m_model->setCompositionExpense(index == 1);
    });
    header->addWidget(m_picker);
    column->addLayout(header);

    m_content = new QStackedWidget(this);
    m_content->setFixedHeight(contentHeight);
    m_withheld = new EmptyValueMark(QString(), contentHeight, m_content);
    m_withheld->setObjectName(QStringLiteral("financeCompositionWithheld"));
    m_content->addWidget(m_withheld);
    m_empty = legendLabel(QString(), Palette::mutedInkColor(), m_content);
    m_empty->setObjectName(QStringLiteral("financeCompositionEmpty"));
    m_empty->setFont(KelvraFonts::system(13, QFont::Medium));
    m_empty->setAlignment(Qt::AlignCenter);
    m_content->addWidget(m_empty);
    m_chart = new QWidget(m_content);
    auto *chartColumn = new QVBoxLayout(m_chart);
    chartColumn->setContentsMargins(0, 0, 0, 0);
    chartColumn->setSpacing(8);
    m_pie = new FinanceCompositionPie(m_chart);
    m_pie->setObjectName(QStringLiteral("financeCompositionPie"));
    chartColumn->addWidget(m_pie);
    m_legend = new QScrollArea(m_chart);
    m_legend->setObjectName(QStringLiteral("financeCompositionLegend"));
    m_legend->setFrameShape(QFrame::NoFrame);
    m_legend->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the rows follow the viewport's width, as there is no horizontal bar to reach anything
    // wider.
    m_legend->setWidgetResizable(true);
    m_legend->viewport()->setAutoFillBackground(false);
    // A period can have hundreds of parts: the legend builds only the rows in view.
    m_legendRows = new LazyTileGrid(
        [](QWidget *parent) { return new LegendRow(parent); },
        [this](QWidget *tile, qsizetype index) {
            // Reads the model when a tile is filled, not when the keys are set, so the list may
            // have become shorter than the index; such a tile is left as it is.
            const QList<FinanceCompositionSlice> &slices = m_model->slices();
            if (index < slices.size())
                static_cast<LegendRow *>(tile)->set(slices[index],
                                                    FinanceDashboardRules::compositionColor(index),
                                                    m_model->shareText(slices[index]));
        });
    LazyTileGrid::Shape shape;
    // A temporary row without a parent is built just to measure its height, and is destroyed at
    // the end of the statement. It is still empty, so no part's text affects the height the tiles
    // share.
    shape.tileHeight = LegendRow(nullptr).sizeHint().height();
    shape.spacing = 5;
    m_legendRows->setShape(shape);
    m_legend->setWidget(m_legendRows);
    // Taking the rows turned their fill on; the card's fill shows behind them.
    m_legendRows->setAutoFillBackground(false);
    m_legendRows->setScrollArea(m_legend);
    chartColumn->addWidget(m_legend, 1);
    m_content->addWidget(m_chart);
    column->addWidget(m_content);

    LanguageFollower::follow(this, [this] {
        // The parts can be equal after a language change, and renderLegend would then return
        // early; clearing the copy makes it set the keys again.
        m_legendShown.reset();
        render();
    });
    connect(model, &FinanceDashboardModel::compositionChanged, this,
            &FinanceCompositionCard::render);
    // The children must exist by now, as render touches the picker, the pages, the pie and the
    // legend.
    render();
}

QWidget *FinanceCompositionCard::shownContent() const
{
    return m_content->currentWidget();
}

void FinanceCompositionCard::render()
{
    if (!m_model)
        return;
    const FinanceDashboardModel &model = *m_model;
    // Set before the early returns, so the picker agrees with the model whichever page is raised.
    m_picker->setCurrentIndex(model.compositionExpense() ? 1 : 0);
    // Withheld figures are tested first: in that case the card doesn't say whether there are any
    // parts.
    if (!model.showsFigures()) {
        m_withheld->setText(kitText(QT_TRANSLATE_NOOP("Kelvra", "无")));
        m_withheld->setAccessibleName(kitText(model.withheldKey()));
        m_content->setCurrentWidget(m_withheld);
        return;
    }
    if (model.slices().isEmpty()) {
        m_empty->setText(kitText(model.noSlicesKey()));
        m_content->setCurrentWidget(m_empty);
        return;
    }
    m_pie->setSlices(model.slices());
    m_pie->setAccessibleName(kitText(model.compositionExpense()
                                         ? QT_TRANSLATE_NOOP("Kelvra", "支出类型构成")
                                         : QT_TRANSLATE_NOOP("Kelvra", "项目收入构成")));
    renderLegend();
    // Raised last, once the pie and the legend have been given the new parts.
    m_content->setCurrentWidget(m_chart);
}

void FinanceCompositionCard::renderLegend()
{
    // An unset copy means the legend has to be built; an equal list leaves the rows untouched.
    if (m_legendShown && *m_legendShown == m_model->slices())
        return;
    m_legendShown = m_model->slices();
    // Rows are keyed by position and refilled in place.
    QStringList keys;
    keys.reserve(m_legendShown->size());
    // Three parts give the keys 0, 1 and 2. A key says nothing about which part is there, so a
    // different list of the same length produces the same keys.
    for (qsizetype i = 0; i < m_legendShown->size(); ++i)
        keys.append(QString::number(i));
    m_legendRows->setKeys(keys);
}
