#pragma once

class QAbstractButton;
class QString;
class QWidget;

// What assistive technology reads of a kit widget beyond its name: whether it is left out (its
// row carries the meaning), whether a clickable widget is read as a button, whether a title is
// a heading.
namespace KitAccessibility {

// Call from the constructor, before anything asks for the widget's interface.
void setHidden(QWidget *widget, bool hidden = true);
bool isHidden(const QWidget *widget);

// A button read without the button trait still clicks through its default action.
// Call first from the constructor; later calls change the trait in place.
void setButtonTrait(QAbstractButton *button, bool trait);
bool hasButtonTrait(const QAbstractButton *button);

// A clickable row that is not a button widget: read as a button, with the selected trait while
// `selected`. Call first from the constructor; later calls change the trait in place.
// A button that is not checkable takes the selected trait the same way.
void setSelectableRow(QWidget *row, bool selected);
bool isSelectedRow(const QWidget *row);

// A title read as a heading; a label is read by its text. Call from the constructor, before
// anything asks for the widget's interface.
void setHeading(QWidget *widget);
bool isHeading(const QWidget *widget);

// What a widget reads after its name, such as the choice a filter button stands at. Call first
// before anything asks for the widget's interface; later calls change the value in place.
void setValue(QWidget *widget, const QString &value);
QString value(const QWidget *widget);

} // namespace KitAccessibility
