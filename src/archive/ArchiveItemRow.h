#pragma once

#include <QWidget>

#include <optional>

class ChipSurfaceChrome;
class InkNameCapsule;
class PersonNameChip;
class ProfilePaneMenuButton;
class ProfileSelectMark;
class QLabel;

// The content of one archive row: the selection mark while selecting, the title or kind chip,
// the project capsule, the time or title text, the person chip and, for a restorable record,
// the restore button. Setters repaint only on a change.
class ArchiveItemRow : public QWidget
{
    Q_OBJECT
public:
    struct Person
    {
        QString name;
        std::optional<QString> avatarUrl;
        QString avatarColor;
        QString key;
    };

    explicit ArchiveItemRow(QWidget *parent = nullptr);

    void setItem(const QString &key, const QString &chip, const QString &project,
                 const QString &text, bool textMuted, const Person &person);
    void setSelection(bool selecting, bool selected);
    // An empty title hides the button.
    void setRestore(const QString &title, bool enabled);

    const QString &key() const { return m_key; }
    QString chipText() const;
    QString projectText() const;
    QString text() const;
    QString personName() const { return m_person.name; }
    ProfileSelectMark *mark() const { return m_mark; }
    ProfilePaneMenuButton *restoreButton() const { return m_restore; }

signals:
    // The key of the item the row showed when the press came.
    void restoreClicked(const QString &key);

private:
    QString m_key;
    std::optional<QString> m_restorePressedKey;
    Person m_person;
    ProfileSelectMark *m_mark;
    ChipSurfaceChrome *m_chip;
    QLabel *m_chipLabel;
    InkNameCapsule *m_project;
    QLabel *m_text;
    PersonNameChip *m_personChip;
    QLabel *m_noPerson;
    ProfilePaneMenuButton *m_restore;
};
