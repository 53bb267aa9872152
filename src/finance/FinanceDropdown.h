#pragma once

#include "KelvraTextRole.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class MenuFieldLabel;
class QLabel;
class QMenu;

// A labelled choice row over a short list of texts: the title, and a menu button showing the
// value with a check mark on the current option. Titles, values and options are keys; a pick
// hands back the option's key.
class FinanceDropdown : public QWidget
{
    Q_OBJECT
public:
    FinanceDropdown(const QString &titleKey, const QString &labelKey, int minHeight,
                    KelvraTextRole valueRole, QWidget *parent = nullptr);

    void setValue(const QString &valueKey);
    void setOptions(const QStringList &optionKeys);
    QString value() const { return m_value; }
    QStringList options() const { return m_options; }
    MenuFieldLabel *button() const { return m_button; }
    // The menu as it would open now (for the button and for tests).
    QMenu *buildMenu(QWidget *parent) const;

signals:
    void picked(const QString &option);

private:
    void refreshLabel();

    QString m_label;
    QString m_value;
    QStringList m_options;
    QLabel *m_title;
    MenuFieldLabel *m_button;
};
