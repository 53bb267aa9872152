/*
 * Draws a pie from a list of slices and exposes its sectors to assistive technology as children of
 * the chart. setSlices() turns amounts into angles and sectorPath() turns an angle pair into a
 * shape. Painting and the accessible rectangle both use that shape, so they agree on where a
 * sector lies. The angles, the kept picture and the accessible ids belong to one slice list and
 * are reset together when it changes.
 */
#include "FinanceCompositionPie.h"

#include "FinanceMoney.h"

#include <QAccessibleWidget>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>

namespace {

// Accessible view of one sector. It has no QObject behind it, so the factory cannot supply it:
// sectorInterface() registers it by hand and dropSectorInterfaces() deletes it.
class SectorAccessible : public QAccessibleInterface
{
public:
    SectorAccessible(const FinanceCompositionPie *pie, qsizetype index)
        : m_pie(pie)
        , m_index(index)
    { }

    // False once the pie is gone or its list is too short for the index; text() and rect() then
    // answer empty.
    bool isValid() const override { return m_pie && m_index < m_pie->slices().size(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_pie ? m_pie->window()->windowHandle() : nullptr; }
    QList<std::pair<QAccessibleInterface *, QAccessible::Relation>>
    relations(QAccessible::Relation) const override
    {
        return {};
    }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override
    {
        return m_pie ? QAccessible::queryAccessibleInterface(
                   const_cast<FinanceCompositionPie *>(m_pie.data()))
                     : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text kind) const override
    {
        if (!isValid())
            return {};
        const FinanceCompositionSlice &slice = m_pie->slices().at(m_index);
        if (kind == QAccessible::Name)
            return FinanceDashboardRules::sliceTitleText(slice);
        if (kind == QAccessible::Value)
            return FinanceMoney::yuanText(slice.cents);
        return {};
    }
    void setText(QAccessible::Text, const QString &) override { }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect local = m_pie->sectorPath(m_index).boundingRect().toAlignedRect();
        return QRect(m_pie->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::Graphic; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !isValid() || !m_pie->isVisible();
        return state;
    }

private:
    QPointer<const FinanceCompositionPie> m_pie;
    qsizetype m_index;
};

class PieAccessible : public QAccessibleWidget
{
public:
    explicit PieAccessible(FinanceCompositionPie *pie)
        : QAccessibleWidget(pie, QAccessible::Chart)
    { }

    int childCount() const override { return int(pie()->slices().size()); }
    QAccessibleInterface *child(int index) const override { return pie()->sectorInterface(index); }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // The search makes sectors that do not exist yet. Comparing pointers works because
        // sectorInterface() returns the registered object again on later calls.
        for (int i = 0; i < childCount(); ++i) {
            if (pie()->sectorInterface(i) == child)
                return i;
        }
        return -1;
    }

private:
    FinanceCompositionPie *pie() const { return static_cast<FinanceCompositionPie *>(widget()); }
};

QAccessibleInterface *pieFactory(const QString &className, QObject *object)
{
    // Qt tries the class names up the inheritance chain, so a null answer for other names lets its
    // search go on.
    if (className == QLatin1String("FinanceCompositionPie"))
        if (auto *pie = qobject_cast<FinanceCompositionPie *>(object))
            return new PieAccessible(pie);
    return nullptr;
}

} // namespace

FinanceCompositionPie::FinanceCompositionPie(QWidget *parent)
    : QWidget(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(pieFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setFixedHeight(130);
}

FinanceCompositionPie::~FinanceCompositionPie()
{
    // Registered interfaces are not children of the widget, so they have to be deleted here.
    dropSectorInterfaces();
}

void FinanceCompositionPie::setSlices(const QList<FinanceCompositionSlice> &slices)
{
    if (slices == m_slices)
        return;
    // Sectors are known by index, so an old interface kept across the change would describe
    // whichever part took its place.
    dropSectorInterfaces();
    m_slices = slices;
    // A null pixmap has size zero, which makes the next paintEvent() draw again.
    m_picture = QPixmap();
    m_angles.clear();
    long double total = 0;
    for (const FinanceCompositionSlice &slice : slices)
        total += slice.cents;
    double start = 0;
    for (const FinanceCompositionSlice &slice : slices) {
        // Amounts of 3000 and 1000 give {0, 270} and {270, 90}. An empty total gives spans of 0
        // rather than a division by zero.
        const double span = total > 0 ? double(slice.cents / total * 360) : 0;
        m_angles.append({start, span});
        start += span;
    }
    update();
}

QPainterPath FinanceCompositionPie::sectorPath(qsizetype index) const
{
    QPainterPath sector;
    if (index < 0 || index >= m_angles.size())
        return sector;
    // Leaves a point free on each side for the outline: a widget of 200 by 130 gets a box of 128
    // at (36, 1).
    const double side = std::max(0, std::min(width(), height()) - 2);
    const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
    const auto [start, span] = m_angles[index];
    // The line from the centre to the arc is one straight edge and closeSubpath() adds the other.
    // Start 270 with span 90 becomes arcTo angles -180 and -90, from nine o'clock clockwise to
    // twelve.
    sector.moveTo(box.center());
    // Qt counts counter-clockwise from three o'clock.
    sector.arcTo(box, 90 - start, -span);
    sector.closeSubpath();
    return sector;
}

QAccessibleInterface *FinanceCompositionPie::sectorInterface(qsizetype index) const
{
    if (index < 0 || index >= m_slices.size())
        return nullptr;
    // An id of 0 marks a sector that has not been asked for yet.
    while (m_sectorIds.size() <= index)
        m_sectorIds.append(0);
    if (!m_sectorIds[index]) {
        m_sectorIds[index]
            = QAccessible::registerAccessibleInterface(new SectorAccessible(this, index));
    }
    return QAccessible::accessibleInterface(m_sectorIds[index]);
}

void FinanceCompositionPie::dropSectorInterfaces()
{
    for (const QAccessible::Id id : std::as_const(m_sectorIds)) {
        if (id)
            QAccessible::deleteAccessibleInterface(id);
    }
    m_sectorIds.clear();
}

void FinanceCompositionPie::paintEvent(QPaintEvent *)
{
    // A period with hundreds of parts takes milliseconds to draw: the drawing is kept until the
    // parts, the size or the pixel ratio change.
    const qreal ratio = devicePixelRatioF();
    const QSize pixels(qRound(width() * ratio), qRound(height() * ratio));
    if (m_picture.size() != pixels || m_picture.devicePixelRatio() != ratio) {
        m_picture = QPixmap(pixels);
        m_picture.setDevicePixelRatio(ratio);
        m_picture.fill(Qt::transparent);
        QPainter p(&m_picture);
        p.setRenderHint(QPainter::Antialiasing);
        // A single part fills the circle, where an outline would show as a white line from the
        // centre to the top.
        const bool whole = m_slices.size() == 1;
        for (qsizetype i = 0; i < m_slices.size(); ++i) {
            p.setBrush(FinanceDashboardRules::compositionColor(i));
            p.setPen(whole ? QPen(Qt::NoPen) : QPen(Qt::white, 1));
            p.drawPath(sectorPath(i));
        }
    }
    QPainter(this).drawPixmap(0, 0, m_picture);
}
