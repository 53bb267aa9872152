#pragma once

#include <QWidget>

class QLabel;
class SheetCircleButton;
class TailElidedLabel;

// The header row of an overlay sheet: title (one line), the accessory right after it, a
// flexible space and a close button.
class OverlayChromeHeader : public QWidget
{
    Q_OBJECT
public:
    OverlayChromeHeader(const QString &title, const QString &closeLabel, bool showsClose = true,
                        QWidget *accessory = nullptr, QWidget *parent = nullptr);

    // A new title, a localized-string key like the one it was built with.
    void setTitle(const QString &title);
    void setCloseDisabled(bool disabled);
    // Null when the header shows no close button.
    SheetCircleButton *closeButton() const { return m_close; }
    QLabel *titleLabel() const;

signals:
    void closeRequested();

private:
    QString m_titleKey;
    TailElidedLabel *m_title;
    SheetCircleButton *m_close = nullptr;
};
