#pragma once

#include <QWidget>

class QLabel;
class SheetCircleButton;

// The header row of an overlay sheet: title (one line), an accessory, and a close button.
class OverlayChromeHeader : public QWidget
{
    Q_OBJECT
public:
    OverlayChromeHeader(const QString &title, const QString &closeLabel, bool showsClose = true,
                        QWidget *accessory = nullptr, QWidget *parent = nullptr);

    void setCloseDisabled(bool disabled);
    // Null when the header shows no close button.
    SheetCircleButton *closeButton() const { return m_close; }
    QLabel *titleLabel() const { return m_title; }

signals:
    void closeRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void elide();

    QString m_titleText;
    QLabel *m_title;
    SheetCircleButton *m_close = nullptr;
};
