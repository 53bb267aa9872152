/*
 * Shows the figures of the project board in two sections: a total with three counted states, and
 * the progress of each project in the current cycle. Both are built once with empty values and
 * then filled through setOverview and setRows; they compute no figures themselves. The cycle
 * section swaps between an empty mark and one widget that paints all its rows. That widget gets
 * its height from the number of rows and works out from the paint area which of them to draw.
 */
#include "ProjectOverviewSections.h"

#include "EmptyValueMark.h"
#include "IndicatorLight.h"
#include "KelvraFonts.h"
#include "KitLocale.h"
#include "KitMetrics.h"
#include "KitText.h"
#include "PaintBands.h"
#include "Palette.h"
#include "PlainTextLabel.h"
#include "ShapePaths.h"
#include "ShrinkToFitLabel.h"
#include "StatusPalette.h"
#include "TextMeasures.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr int statSpacing = 5;
constexpr int cycleRowHeight = 18;
constexpr int nameColumn = 88;
constexpr int figureColumn = 36;
constexpr int cycleBarHeight = 9;

QColor captionColor()
{
    return Palette::withOpacity(Palette::inkColor(), 0.48);
}

// One figure of the overview: its dot and value over its label, on a faint ink tile.
class OverviewStat : public QWidget
{
public:
    OverviewStat(const QString &label, const QColor &color, QWidget *parent)
        : QWidget(parent)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(10, 9, 10, 9);
        layout->setSpacing(statSpacing);
        auto *row = new QHBoxLayout;
        row->setSpacing(statSpacing);
        light = new IndicatorLight(color, false, 11, this);
        row->addWidget(light, 0, Qt::AlignVCenter);
        value = new ShrinkToFitLabel(KelvraFonts::system(16, QFont::DemiBold), Palette::inkColor(),
                                     0.7, 1, this);
        row->addWidget(value, 1);
        layout->addLayout(row);
        layout->addWidget(plainTextLabel(kitText(label), 10, QFont::Medium,
                                         Palette::withOpacity(Palette::inkColor(), 0.46), this));
    }

    // The section takes both out after building: the value to set its text, the light to change
    // its colour.
    IndicatorLight *light;
    ShrinkToFitLabel *value;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        PaintBands::fillPath(p, ShapePaths::continuousRoundedRect(QRectF(rect()), 12),
                             Palette::withOpacity(Palette::inkColor(), 0.045));
    }
};

// The rows of the current cycle, painted in one widget: name, bar and figures, only the rows
// the paint asks for, however many projects there are.
class CycleRowList : public QWidget
{
public:
    explicit CycleRowList(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("projectCycleRows"));
    }

    void setRows(const QList<ProjectBoardRules::CycleRow> &rows)
    {
        m_rows = rows;
        const int count = int(rows.size());
        // Painted rows give the layout no size, so the height is set by hand. There is one gap
        // fewer than rows: three rows take 3 * 18 = 54 plus two gaps. Zero is handled apart, as
        // the formula would give a negative height.
        setFixedHeight(count == 0 ? 0 : count * cycleRowHeight + (count - 1) * rowGap);
        QStringList names;
        for (const ProjectBoardRules::CycleRow &row : rows)
            names << row.name;
        // Painted text is invisible to assistive tools, so the project names are offered as the
        // widget's accessible name.
        setAccessibleName(names.join(QStringLiteral("，")));
        update();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const int pitch = cycleRowHeight + rowGap;
        // Each row starts a whole number of pitches from the top, so dividing the edges of the
        // paint area gives the first and last row it touches. An area starting at two pitches and
        // one pitch high gives row 2 for both, as bottom is the last pixel inside. Without rows,
        // last is -1 and the loop does not run.
        const int first = std::max(0, event->rect().top() / pitch);
        const int last = std::min(int(m_rows.size()) - 1, event->rect().bottom() / pitch);
        for (int i = first; i <= last; ++i)
            paintRow(p, m_rows.at(i), QRectF(0, i * pitch, width(), cycleRowHeight));
    }

private:
    static constexpr int rowGap = KitMetrics::controlSpacing;

    // Lays one row out from both sides: the name has a fixed column on the left, the figures one
    // on the right, and the bar takes what is left. Fixed columns keep the bars of all rows
    // aligned whatever the names are.
    static void paintRow(QPainter &p, const ProjectBoardRules::CycleRow &row, const QRectF &r)
    {
        const QFont nameFont = KelvraFonts::system(12, QFont::DemiBold);
        p.setFont(nameFont);
        p.setPen(Palette::inkColor());
        p.drawText(QRectF(r.left(), r.top(), nameColumn, r.height()),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   TextMeasures::elidedRight(nameFont, row.name, nameColumn));
        const double spacing = 10;
        const double barLeft = r.left() + nameColumn + spacing;
        // At a width of 300 the bar gets 300 - 88 - 20 - 36 = 156, running from 98 to 254, and the
        // figures start at 264. Below a width of 144 nothing is left, and the maximum keeps the
        // bar from becoming negative.
        const double barWidth = std::max(0.0, r.width() - nameColumn - 2 * spacing - figureColumn);
        const QRectF track(barLeft, r.top() + (r.height() - cycleBarHeight) / 2.0, barWidth,
                           cycleBarHeight);
        PaintBands::fillPath(p, ShapePaths::capsule(track), Palette::withOpacity(row.color, 0.14));
        // The filled part lies over the pale track from the same left edge; half of a 156 wide
        // track fills 78. At a fraction of zero it is left out, so just the track shows.
        if (row.fraction > 0)
            PaintBands::fillPath(
                p,
                ShapePaths::capsule(
                    QRectF(track.topLeft(), QSizeF(track.width() * row.fraction, cycleBarHeight))),
                row.color);
        p.setFont(KelvraFonts::system(11, QFont::Bold));
        p.setPen(row.color);
        p.drawText(QRectF(r.right() - figureColumn, r.top(), figureColumn, r.height()),
                   Qt::AlignRight | Qt::AlignVCenter,
                   KitLocale::formatted(kitText(QT_TRANSLATE_NOOP("Kelvra", "%lld/%lld")),
                                        {QString::number(row.done), QString::number(row.quota)}));
    }

    QList<ProjectBoardRules::CycleRow> m_rows;
};

} // namespace

ProjectOverviewSection::ProjectOverviewSection(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("projectOverviewSection"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto *head = new QVBoxLayout;
    head->setSpacing(3);
    head->addWidget(plainTextLabel(kitText(QT_TRANSLATE_NOOP("Kelvra", "项目总览")), 12,
                                   QFont::DemiBold, captionColor(), this));
    auto *figure = new QHBoxLayout;
    figure->setSpacing(4);
    m_total = plainTextLabel(QStringLiteral("0"), 28, QFont::Normal, Palette::inkColor(), this);
    m_total->setObjectName(QStringLiteral("projectOverviewTotal"));
    figure->addWidget(m_total, 0, Qt::AlignBaseline);
    // The total and its unit are separate labels so that they can differ in size; the baseline
    // alignment makes them read as one line.
    m_unit = plainTextLabel(unitFor(0), 12, QFont::DemiBold, captionColor(), this);
    figure->addWidget(m_unit, 0, Qt::AlignBaseline);
    figure->addStretch(1);
    head->addLayout(figure);
    layout->addLayout(head);

    auto *stats = new QHBoxLayout;
    stats->setSpacing(KitMetrics::controlSpacing);
    // The order here is the order of m_values, which setOverview fills by index: running, at risk,
    // not started. A change to one needs the same change in the other.
    const char *labels[3]
        = {QT_TRANSLATE_NOOP("Kelvra", "进行中"), QT_TRANSLATE_NOOP("Kelvra", "预警中"),
           QT_TRANSLATE_NOOP("Kelvra", "待开始")};
    const QColor colors[3]
        = {StatusPalette::statusGreen(), StatusPalette::systemGray(), StatusPalette::systemGray()};
    for (int i = 0; i < 3; ++i) {
        auto *stat = new OverviewStat(QString::fromUtf8(labels[i]), colors[i], this);
        stat->setObjectName(QStringLiteral("projectOverviewStat%1").arg(i));
        m_values[i] = stat->value;
        m_values[i]->setText(QStringLiteral("0"));
        // The second light is the one that changes colour later, so it is kept; the other two keep
        // the colour given here.
        if (i == 1)
            m_atRiskLight = stat->light;
        stats->addWidget(stat, 1);
    }
    layout->addLayout(stats);
}

void ProjectOverviewSection::setOverview(const ProjectBoardRules::Overview &overview)
{
    m_total->setText(KitLocale::formatted(kitText(QT_TRANSLATE_NOOP("Kelvra", "%lld")),
                                          {QString::number(overview.total)}));
    m_unit->setText(unitFor(overview.total));
    m_values[0]->setText(QString::number(overview.running));
    m_values[1]->setText(QString::number(overview.atRisk));
    m_values[2]->setText(QString::number(overview.notStarted));
    // One project at risk is enough to turn the light orange, and it goes back to gray when the
    // count returns to zero.
    m_atRiskLight->setColor(overview.atRisk >= 1 ? StatusPalette::systemOrange()
                                                 : StatusPalette::systemGray());
}

QString ProjectOverviewSection::unitFor(qint64 total)
{
    // The key is marked as a plural form, so the wording may depend on the count; setOverview asks
    // for it again with each total.
    return kitCountUnit(QT_TRANSLATE_N_NOOP("Kelvra", "%lld 个账号"), total);
}

QString ProjectOverviewSection::totalText() const
{
    return m_total->text();
}

QString ProjectOverviewSection::statText(int index) const
{
    // An index outside 0 to 2 gives an empty string instead of reading past the three labels.
    return index >= 0 && index < 3 ? m_values[index]->text() : QString();
}

QColor ProjectOverviewSection::atRiskColor() const
{
    return m_atRiskLight->color();
}

ProjectCycleSection::ProjectCycleSection(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("projectCycleSection"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(plainTextLabel(kitText(QT_TRANSLATE_NOOP("Kelvra", "当前周期")), 12,
                                     QFont::DemiBold, captionColor(), this));
    m_empty = new EmptyValueMark(kitText(QT_TRANSLATE_NOOP("Kelvra", "无")), 96, this);
    m_empty->setObjectName(QStringLiteral("projectCycleEmpty"));
    layout->addWidget(m_empty);
    m_list = new CycleRowList(this);
    layout->addWidget(m_list);
    // No rows are set yet, so the section starts with the empty mark showing and the list hidden.
    m_list->hide();
}

void ProjectCycleSection::setRows(const QList<ProjectBoardRules::CycleRow> &rows)
{
    // The model's list unchanged since the last call is the same shared list.
    if (!m_rows.isEmpty() && (m_rows.isSharedWith(rows) || m_rows == rows))
        return;
    m_rows = rows;
    // The cast holds because the constructor puts a CycleRowList into m_list, and nothing here
    // assigns another widget to it.
    static_cast<CycleRowList *>(m_list)->setRows(rows);
    // Exactly one of the two shows, since both depend on the same test.
    m_empty->setVisible(rows.isEmpty());
    m_list->setVisible(!rows.isEmpty());
}
