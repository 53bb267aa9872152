/*
 * Keeps accessibility traits as dynamic properties on the widgets themselves and serves them to
 * assistive technology through one QAccessibleWidget subclass. A setter registers the factory and
 * writes its property; the factory then answers for widgets that carry at least one of the five
 * properties and leaves others to Qt. Qt caches an interface once it is made, so a widget's first
 * trait has to be set before anything asks for one, while later changes are read from the
 * properties.
 */
#include "KitAccessibility.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QVariant>

namespace {

// An unset property and one set to false differ: isValid() tells whether a trait was ever given,
// toBool() what it is now. A row whose selected property is false is still a row.
constexpr char hiddenProperty[] = "kelvraAccessibleHidden";
constexpr char buttonTraitProperty[] = "kelvraAccessibleButton";
constexpr char selectedRowProperty[] = "kelvraAccessibleSelectedRow";
constexpr char valueProperty[] = "kelvraAccessibleValue";
constexpr char headingProperty[] = "kelvraAccessibleHeading";

// Reads the properties each time, so a trait or value changed after creation is seen at once.
class KitWidgetAccessible : public QAccessibleWidget
{
public:
    explicit KitWidgetAccessible(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::Client)
    { }

    // The order decides when traits meet: hidden wins over heading, heading over button, and
    // button over row, so a button marked selectable takes its role from its button trait alone.
    QAccessible::Role role() const override
    {
        if (KitAccessibility::isHidden(widget()))
            return QAccessible::NoRole;
        if (KitAccessibility::isHeading(widget()))
            return QAccessible::Heading;
        if (const auto *b = button())
            return KitAccessibility::hasButtonTrait(b) ? QAccessible::Button
                                                       : QAccessible::Grouping;
        if (isRow())
            return QAccessible::Button;
        return QAccessibleWidget::role();
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (KitAccessibility::isHidden(widget()))
            s.invisible = true;
        if (const auto *b = button(); b && b->isCheckable()) {
            s.checkable = true;
            s.checked = b->isChecked();
        }
        if (isRow()) {
            s.selectable = true;
            s.selected = KitAccessibility::isSelectedRow(widget());
        }
        return s;
    }

    QString text(QAccessible::Text t) const override
    {
        // Validity decides, not content: a value set to an empty string is read as empty and does
        // not fall back to the base class.
        if (t == QAccessible::Value && widget()->property(valueProperty).isValid())
            return KitAccessibility::value(widget());
        // A heading label is read by its text unless it has a name of its own.
        if (const auto *label = qobject_cast<const QLabel *>(widget()); t == QAccessible::Name
            && label && KitAccessibility::isHeading(label) && label->accessibleName().isEmpty())
            return label->text();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override
    {
        if (button() || isRow())
            return {pressAction()};
        return QAccessibleWidget::actionNames();
    }

    void doAction(const QString &actionName) override
    {
        // The return stands outside the enabled check, so a press on a disabled button that is
        // also a selectable row ends here and does not go on to the mouse events below.
        if (auto *b = button(); b && actionName == pressAction()) {
            if (b->isEnabled())
                b->click();
            return;
        }
        if (isRow() && actionName == pressAction()) {
            // The row's own click: a press and a release in its middle.
            QWidget *row = widget();
            const QPointF middle = QRectF(row->rect()).center();
            QMouseEvent press(QEvent::MouseButtonPress, middle, row->mapToGlobal(middle),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(row, &press);
            // The buttons of a release are those still held after it, hence NoButton here where
            // the press has LeftButton.
            QMouseEvent release(QEvent::MouseButtonRelease, middle, row->mapToGlobal(middle),
                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(row, &release);
            return;
        }
        QAccessibleWidget::doAction(actionName);
    }

private:
    bool isRow() const { return widget()->property(selectedRowProperty).isValid(); }
    QAbstractButton *button() const { return qobject_cast<QAbstractButton *>(widget()); }
};

// Qt asks with the object's own class name first and then with each base class, so the name test
// lets only the first round through. Returning null lets Qt go on to its other factories.
QAccessibleInterface *kitAccessibleFactory(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType()
        || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    if (!object->property(hiddenProperty).isValid()
        && !object->property(buttonTraitProperty).isValid()
        && !object->property(selectedRowProperty).isValid()
        && !object->property(valueProperty).isValid()
        && !object->property(headingProperty).isValid())
        return nullptr;
    return new KitWidgetAccessible(static_cast<QWidget *>(object));
}

void installFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(kitAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

void KitAccessibility::setHidden(QWidget *widget, bool hidden)
{
    installFactory();
    widget->setProperty(hiddenProperty, hidden);
}

bool KitAccessibility::isHidden(const QWidget *widget)
{
    return widget && widget->property(hiddenProperty).toBool();
}

void KitAccessibility::setButtonTrait(QAbstractButton *button, bool trait)
{
    installFactory();
    button->setProperty(buttonTraitProperty, trait);
}

// Unlike the other getters this one defaults to true: a null button, or one never given the trait,
// counts as having it, and only an explicit false takes it away.
bool KitAccessibility::hasButtonTrait(const QAbstractButton *button)
{
    const QVariant trait = button ? button->property(buttonTraitProperty) : QVariant();
    return !trait.isValid() || trait.toBool();
}

void KitAccessibility::setSelectableRow(QWidget *row, bool selected)
{
    installFactory();
    // Read before the write, since the old value decides whether to announce: with assistive
    // technology active, false from the constructor, then true, then true again sends one event,
    // at the second call.
    const QVariant before = row->property(selectedRowProperty);
    row->setProperty(selectedRowProperty, selected);
    // Assistive technology that reads the widget hears the change of its selected trait.
    if (before.isValid() && before.toBool() != selected && QAccessible::isActive()) {
        QAccessible::State changed;
        // Marks which state changed, not its new value; that is read from state(), so the property
        // has to be written before the event goes out.
        changed.selected = true;
        QAccessibleStateChangeEvent event(row, changed);
        QAccessible::updateAccessibility(&event);
    }
}

bool KitAccessibility::isSelectedRow(const QWidget *row)
{
    return row && row->property(selectedRowProperty).toBool();
}

void KitAccessibility::setHeading(QWidget *widget)
{
    installFactory();
    widget->setProperty(headingProperty, true);
}

bool KitAccessibility::isHeading(const QWidget *widget)
{
    return widget && widget->property(headingProperty).toBool();
}

void KitAccessibility::setValue(QWidget *widget, const QString &value)
{
    installFactory();
    widget->setProperty(valueProperty, value);
}

QString KitAccessibility::value(const QWidget *widget)
{
    return widget ? widget->property(valueProperty).toString() : QString();
}
