#pragma once

#include <QWidget>

class QLabel;
class QVBoxLayout;
class SheetCircleButton;

// The frame of a form sheet: a title row with a close button over the content; `busy` locks
// the close button and the Escape key.
class MacFormSheet : public QWidget
{
    Q_OBJECT
public:
    explicit MacFormSheet(const QString &title, QWidget *content = nullptr,
                          QWidget *parent = nullptr);

    QString titleKey() const { return m_titleKey; }
    // A localizable key; looked up again when the language changes.
    void setTitle(const QString &titleKey);
    bool isBusy() const { return m_busy; }
    void setBusy(bool busy);
    SheetCircleButton *closeButton() const { return m_close; }
    QVBoxLayout *contentLayout() const { return m_layout; }

signals:
    void closeRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    QString m_titleKey;
    QLabel *m_titleLabel;
    SheetCircleButton *m_close;
    QVBoxLayout *m_layout;
    bool m_busy = false;
};
