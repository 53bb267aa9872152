#pragma once

#include <QMetaObject>
#include <QPointer>

class QWidget;

// The keyboard focus of a modal sheet in the window: it moves into the sheet when the sheet
// shows, Tab and Backtab go round the sheet's own controls, and it goes back to where it was
// when the sheet hides or goes.
class SheetFocus
{
public:
    explicit SheetFocus(QWidget *sheet);
    ~SheetFocus();
    SheetFocus(const SheetFocus &) = delete;
    SheetFocus &operator=(const SheetFocus &) = delete;

    // From the sheet's own (not spontaneous) show.
    void shown();
    // From the sheet's focusNextPrevChild: false when the focus is not the sheet's.
    bool move(bool next);
    // From the sheet's destructor.
    void gone();

private:
    void enter();
    // The control Tab reaches from `from` within `sheet`, or none.
    static QWidget *nextStop(QWidget *sheet, QWidget *from, bool next);

    QWidget *m_sheet;
    // Where the focus came from when it last entered the sheet.
    QPointer<QWidget> m_before;
    QMetaObject::Connection m_entries;
};
