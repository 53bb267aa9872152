#pragma once

#include "KelvraMenuList.h"

#include <QStringList>

#include <optional>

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

    // Marks the option at `index` alone (for options that share a title); none marks by title.
    void setSelectedIndex(std::optional<qsizetype> index);

signals:
    void picked(const QString &option);
    // The same click by position, for options that share a title.
    void pickedAt(qsizetype index);

private:
    void rebuild();

    QStringList m_options;
    QString m_selected;
    std::optional<qsizetype> m_selectedIndex;
};
