/*
 * Gives Qt's accessibility layer a group interface for a segmented control and one child interface
 * per segment, each made when it is first asked for. The group registers every child it makes,
 * remembers it by segment index and deletes it in its destructor. Children keep only a guarded
 * pointer and an index and read text, place and state from the control at each call, so a change
 * of texts needs no update here. A press goes back to the control through setCurrentIndex().
 */
#include "MacSegmentedControlAccessible.h"

#include "MacSegmentedControl.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

namespace {

class SegmentAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    SegmentAccessible(MacSegmentedControl *control, int index)
        : m_control(control)
        , m_index(index)
    { }

    // An interface can outlast its segment, because shortening the texts does not remove it from
    // the group's table. With three texts cut to two, index 2 fails 2 < 2 and reads as invalid; it
    // becomes valid again if a third text returns.
    bool isValid() const override { return m_control && m_index < m_control->count(); }
    // No QObject stands behind a segment, so Qt cannot find or drop its interface by object; the
    // group has to register and delete it by id.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override
    {
        return m_control ? m_control->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface *parent() const override
    {
        return m_control ? QAccessible::queryAccessibleInterface(m_control) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid() || t != QAccessible::Name)
            return {};
        return m_control->texts().at(m_index);
    }
    void setText(QAccessible::Text, const QString &) override { }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        // The control answers in its own coordinates while assistive technology expects screen
        // ones; only the corner needs mapping, as the size stays the same.
        const QRect local = m_control->segmentRect(m_index);
        return QRect(m_control->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::RadioButton; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.checkable = true;
        s.checked = m_control->currentIndex() == m_index;
        s.disabled = !m_control->isEnabled();
        s.invisible = !m_control->isVisible();
        s.focusable = true;
        // Keyboard focus belongs to the control as a whole, so the chosen segment reports it: with
        // index 1 chosen in a focused control, segment 1 alone is focused.
        s.focused = m_control->hasFocus() && s.checked;
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The class has two bases, and the caller turns the untyped pointer back into the action
        // interface. Without the cast it would get the address of the wrong base.
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        // An action does not arrive as a mouse or key event, which Qt withholds from a disabled
        // widget, so the enabled state has to be checked here.
        if (name == pressAction() && isValid() && m_control->isEnabled())
            m_control->setCurrentIndex(m_index);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<MacSegmentedControl> m_control;
    int m_index;
};

class SegmentedControlAccessible : public QAccessibleWidget
{
public:
    explicit SegmentedControlAccessible(MacSegmentedControl *control)
        : QAccessibleWidget(control, QAccessible::Grouping)
    { }
    // Registered interfaces stay in Qt's cache until they are deleted by id, so those of the
    // segments would outlive the group without this loop.
    ~SegmentedControlAccessible() override
    {
        for (const QAccessible::Id id : std::as_const(m_segments))
            QAccessible::deleteAccessibleInterface(id);
    }

    // The value read with the group's name: the chosen segment's text.
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) {
            const int current = control()->currentIndex();
            return current >= 0 ? control()->texts().at(current) : QString();
        }
        return QAccessibleWidget::text(t);
    }

    int childCount() const override { return control()->count(); }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // The same segment must yield the same interface on each request. A second one would
        // overwrite the id in the table, and the destructor would no longer reach the first.
        if (const auto it = m_segments.constFind(index); it != m_segments.cend())
            return QAccessible::accessibleInterface(*it);
        auto *segment = new SegmentAccessible(control(), index);
        m_segments.insert(index, QAccessible::registerAccessibleInterface(segment));
        return segment;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (auto it = m_segments.cbegin(); it != m_segments.cend(); ++it) {
            // Entries of removed segments stay in the table, so a match must still lie within the
            // present count: after a cut from three to two, key 2 gives -1.
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key() < childCount() ? it.key() : -1;
        }
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const int index = control()->segmentAt(control()->mapFromGlobal(QPoint(x, y)));
        return index >= 0 ? child(index) : nullptr;
    }

private:
    MacSegmentedControl *control() const { return static_cast<MacSegmentedControl *>(widget()); }

    mutable QHash<int, QAccessible::Id> m_segments;
};

QAccessibleInterface *segmentedFactory(const QString &className, QObject *object)
{
    // Qt offers an object's class name and then those of its base classes; a null result lets it
    // go on to the next candidate.
    if (className != QLatin1String("MacSegmentedControl"))
        return nullptr;
    auto *control = qobject_cast<MacSegmentedControl *>(object);
    return control ? new SegmentedControlAccessible(control) : nullptr;
}

} // namespace

void MacSegmentedControlAccessible::install()
{
    // The initialiser of a local static runs on the first call only, so later controls do not
    // install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(segmentedFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
