#pragma once

#include <QLineEdit>

// A single-line search field bound to a text: no frame, ink text at 14 points medium, the
// placeholder in ink at 0.42. Return submits and goes no further.
class MacHomeSearchField : public QLineEdit
{
    Q_OBJECT
public:
    MacHomeSearchField(const QString &text, const QString &placeholder, QWidget *parent = nullptr);

    // Writes the field's text only when it differs (an equal text keeps caret and
    // selection), then sets the ink and the placeholder again.
    void syncText(const QString &text);
    void setSearchPlaceholder(const QString &placeholder);

    // The search placeholder look: ink at 0.42, 14 points medium.
    static QColor searchPlaceholderColor();
    static QFont searchFont();

signals:
    // Return or Enter was pressed.
    void submitted();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void applyLook();
};
