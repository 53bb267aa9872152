/*
 * Shows a title and a value in one of three arrangements over a painted rounded background. The
 * constructor builds the labels once, and each arrangement creates the value label that value()
 * and setValue() go through afterwards. Painting draws the background alone and leaves the text to
 * the child labels.
 */
#include "ProjectStatTile.h"

#include "KelvraFonts.h"
#include "KitMetrics.h"
#include "Palette.h"
#include "PlainTextLabel.h"
#include "ShapePaths.h"
#include "ShrinkToFitLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr double tileRadius = 12;

QColor faintInk(double opacity)
{
    return Palette::withOpacity(Palette::inkColor(), opacity);
}

} // namespace

ProjectStatTile::ProjectStatTile(Content content, const QString &title, const QString &value,
                                 const QString &unit, double fillOpacity, QWidget *parent)
    : QWidget(parent)
    , m_title(title)
    , m_fillOpacity(fillOpacity)
{
    auto *layout = new QVBoxLayout(this);
    const int inset = KitMetrics::tilePadding;
    layout->setContentsMargins(inset, inset, inset, inset);
    // Each case has to assign m_value, since the line after the switch and both accessors use it
    // without a check.
    switch (content) {
    case Content::Compact:
        layout->setSpacing(4);
        layout->addWidget(plainTextLabel(title, 10, QFont::DemiBold, faintInk(0.42), this));
        m_value = new ShrinkToFitLabel(KelvraFonts::system(13, QFont::DemiBold),
                                       Palette::inkColor(), 0.8, 2, this);
        layout->addWidget(m_value);
        break;
    case Content::Metric: {
        layout->setSpacing(4);
        layout->addWidget(plainTextLabel(title, 11, QFont::Medium, faintInk(0.46), this));
        auto *row = new QHBoxLayout;
        row->setSpacing(2);
        m_value = new ShrinkToFitLabel(KelvraFonts::system(22, QFont::DemiBold),
                                       Palette::inkColor(), 0.7, 1, this);
        // The fixed vertical policy holds the label at its hinted height, while its width may
        // still give way in a narrow tile.
        m_value->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        row->addWidget(m_value, 0, Qt::AlignBaseline);
        row->addWidget(plainTextLabel(unit, 11, QFont::Medium, faintInk(0.46), this), 0,
                       Qt::AlignBaseline);
        // The stretch takes the spare width, so the unit stays right beside the value.
        row->addStretch(1);
        layout->addLayout(row);
        break;
    }
    case Content::Large:
        layout->setSpacing(6);
        layout->addWidget(plainTextLabel(title, 11, QFont::DemiBold, faintInk(0.46), this));
        m_value = new ShrinkToFitLabel(KelvraFonts::system(22, QFont::DemiBold),
                                       Palette::inkColor(), 0.7, 1, this);
        layout->addWidget(m_value);
        break;
    }
    m_value->setText(value);
    setAccessibleName(title + QStringLiteral("，") + value + unit);
}

QString ProjectStatTile::value() const
{
    return m_value->text();
}

void ProjectStatTile::setValue(const QString &value)
{
    m_value->setText(value);
}

void ProjectStatTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The fill is translucent ink, so the opacity passed to the constructor decides how strongly
    // the tile stands out from what lies behind it.
    p.fillPath(ShapePaths::continuousRoundedRect(QRectF(rect()), tileRadius),
               faintInk(m_fillOpacity));
}
