#pragma once

#include <QWidget>

#include <optional>

class MacFormActionButton;
class PlainTextButton;
class ProgressSpinner;
class QLabel;

// The foot of a sheet, top to bottom: a red hint line when there is a hint, an optional plain
// secondary action in ink, and the full-width primary button, which shows a white spinner
// before its title while busy. Texts are shown as given.
class MacActionBar : public QWidget
{
    Q_OBJECT
public:
    explicit MacActionBar(const QString &secondaryTitle, QWidget *parent = nullptr);

    QLabel *hintLine() const { return m_hint; }
    PlainTextButton *secondaryButton() const { return m_secondary; }
    MacFormActionButton *primaryButton() const { return m_primary; }
    ProgressSpinner *spinner() const;

    void setHint(const std::optional<QString> &hint);
    void setSecondary(bool shown, bool enabled);
    void setPrimary(const QString &title, bool enabled, bool busy);

signals:
    void secondaryClicked();
    void primaryClicked();

private:
    QLabel *m_hint;
    PlainTextButton *m_secondary;
    MacFormActionButton *m_primary;
};
