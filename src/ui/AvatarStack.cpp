/*
 * Builds a row of overlapping child widgets, one for each person or, without people, one for each
 * colour. The constructor and setContent() both go through rebuild(), which replaces all items,
 * places them, sets their stacking and fixes the row's size. m_items stays in left-to-right order
 * whatever the stacking.
 */
#include "AvatarStack.h"

#include "AvatarPalette.h"
#include "KelvraAvatar.h"

#include <QPainter>

namespace {

constexpr int side = 23;
// Neighbours start 23 - 7 = 16 apart.
constexpr int overlap = 7;

// A 2-point white ring centred on the 23-point circle's edge, over what lies under it.
class Ring : public QWidget
{
public:
    explicit Ring(QWidget *parent)
        : QWidget(parent)
    {
        // The ring covers the avatar and would otherwise take its mouse events.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(0, 0, side + 2, side + 2);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::white, 2));
        p.setBrush(Qt::NoBrush);
        // The pen reaches 1 beyond the circle on each side, which fills the 25-wide widget
        // exactly.
        p.drawEllipse(QRectF(1, 1, side, side));
    }
};

class ColorDot : public QWidget
{
public:
    ColorDot(const QColor &color, QWidget *parent)
        : QWidget(parent)
        , m_color(color)
    { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::white, 2));
        p.setBrush(m_color);
        p.drawEllipse(QRectF(1, 1, side, side));
    }

private:
    QColor m_color;
};

} // namespace

AvatarStack::AvatarStack(const QList<ProjectPerson> &people, const QList<QColor> &colors,
                         QWidget *parent)
    : QWidget(parent)
    , m_people(people)
    , m_colors(colors)
{
    rebuild();
}

void AvatarStack::setContent(const QList<ProjectPerson> &people, const QList<QColor> &colors)
{
    if (m_people == people && m_colors == colors)
        return;
    m_people = people;
    m_colors = colors;
    rebuild();
}

QSize AvatarStack::sizeHint() const
{
    const int n = int(m_items.size());
    if (n == 0)
        return {0, side + 2};
    // Three items: 3 * 23 - 2 * 7 + 2 = 57, where the last one, starting at 32 and 25 wide, ends.
    return {n * side - (n - 1) * overlap + 2, side + 2};
}

void AvatarStack::rebuild()
{
    // Pointers taken from items() before this are no longer valid.
    qDeleteAll(m_items);
    m_items.clear();
    const bool usePeople = !m_people.isEmpty();
    const int n = int(usePeople ? m_people.size() : m_colors.size());
    for (int i = 0; i < n; ++i) {
        QWidget *item;
        if (usePeople) {
            const ProjectPerson &person = m_people.at(i);
            // A missing or blank id leaves the name as the colour seed.
            const QString id = person.id.value_or(QString()).trimmed();
            item = new QWidget(this);
            auto *avatar
                = new KelvraAvatar(person.avatarUrl, KelvraAvatar::initialOf(person.name), side,
                                   AvatarPalette::avatarPaletteColor(
                                       id.isEmpty() ? person.name : id, person.avatarColor),
                                   item);
            avatar->move(1, 1);
            // Made after the avatar, so it is stacked above it.
            new Ring(item);
        } else {
            item = new ColorDot(m_colors.at(i), this);
        }
        item->setGeometry(i * (side - overlap), 0, side + 2, side + 2);
        // Children added to a parent already on screen stay hidden until shown.
        item->show();
        m_items.append(item);
    }
    // People: the first lies on top; colours: each later dot lies over its predecessor.
    if (usePeople) {
        // Item 0 is raised last and so ends on top.
        for (int i = n - 1; i >= 0; --i)
            m_items.at(i)->raise();
    }
    // sizeHint() counts m_items, so this must follow the loop.
    setFixedSize(sizeHint());
    updateGeometry();
}
