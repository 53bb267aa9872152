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
    // `keys`, one per option, say what each option stands for: a row reports the key it was
    // built with, so a click lands on the option drawn under the pointer even when the list
    // changed since.
    void setOptions(const QStringList &options, const QStringList &keys = {});
    QString selected() const { return m_selected; }
    void setSelected(const QString &selected);

    // Marks the option at `index` alone (for options that share a title); none marks by title.
    void setSelectedIndex(std::optional<qsizetype> index);

signals:
    void picked(const QString &option);
    // The same click by position, for options that share a title.
    void pickedAt(qsizetype index);
    // The key of the option clicked, as it was when its row was drawn; empty without keys.
    void pickedKey(const QString &key);

private:
    void rebuild();

    QStringList m_options;
    QStringList m_keys;
    QString m_selected;
    std::optional<qsizetype> m_selectedIndex;
};
