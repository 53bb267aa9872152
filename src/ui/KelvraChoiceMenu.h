#pragma once

#include "KelvraMenuList.h"

#include <QStringList>

// A single choice among texts; the selected one carries the check mark. A click reports the
// option and changes nothing.
class KelvraChoiceMenu : public KelvraMenuList
{
    Q_OBJECT
public:
    explicit KelvraChoiceMenu(const QStringList &options = {}, const QString &selected = QString(),
                              QWidget *parent = nullptr);

    QStringList options() const { return m_options; }
    void setOptions(const QStringList &options);
    QString selected() const { return m_selected; }
    void setSelected(const QString &selected);

signals:
    void picked(const QString &option);

private:
    void rebuild();

    QStringList m_options;
    QString m_selected;
};
