#pragma once

#include <QLocale>
#include <QWidget>

class ProfileSelectAllButton;
class QHBoxLayout;
class QLabel;

// The bar of a page's select mode: select-all, the count of selected items and the actions.
class ProfileSelectBar : public QWidget
{
    Q_OBJECT
public:
    ProfileSelectBar(const QString &unit, const QLocale &locale, QWidget *parent = nullptr);

    void setCount(qint64 count);
    void setAllSelected(bool allSelected);
    void setUnit(const QString &unit);
    void setBarLocale(const QLocale &locale);
    // Actions stand in the order they are added; takes ownership.
    void addActionWidget(QWidget *action);
    void addActionSpacing(int points);

    QString countText() const;
    ProfileSelectAllButton *selectAllButton() const { return m_selectAll; }
    static QString countText(qint64 count, const QString &unit, const QLocale &locale);

signals:
    void selectAllClicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    void refreshCount();

    qint64 m_count = 0;
    QString m_unit;
    QLocale m_locale;
    ProfileSelectAllButton *m_selectAll;
    QLabel *m_countLabel;
    QHBoxLayout *m_layout;
};
