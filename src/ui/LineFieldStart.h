#pragma once

#include <QObject>

class QLineEdit;

// Keeps the start of a single-line field's text in view while the field has no focus: a value
// longer than the field would otherwise stay scrolled to its end after `setText` or after
// typing, and lose its first letters. Focus coming back by keyboard or from code puts the caret
// at the end again. A context menu or another window taking focus for a moment leaves the caret
// and selection alone.
class LineFieldStart : public QObject
{
    Q_OBJECT

public:
    // Attaches to `field` and lives as long as it does; a second call adds nothing.
    static void keep(QLineEdit *field);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit LineFieldStart(QLineEdit *field);
    void showStart();

    QLineEdit *m_field;
    bool m_movedToStart = false;
};
