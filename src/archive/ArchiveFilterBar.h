#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

class ArchiveCapsuleButton;
class KelvraAnchoredPopover;
class PlainSymbolButton;
class QHBoxLayout;
class QLineEdit;
class QScrollArea;
class TrashPageModel;

// The archive's filters above the list: search, project menu and date calendar on the first
// line and the phase chips on the second for the task kinds; only the date button for deleted
// records.
class ArchiveFilterBar : public QWidget
{
    Q_OBJECT
public:
    explicit ArchiveFilterBar(TrashPageModel *model, QWidget *parent = nullptr);

    QLineEdit *searchField() const { return m_search; }
    PlainSymbolButton *clearButton() const { return m_clear; }
    ArchiveCapsuleButton *projectButton() const { return m_project; }
    ArchiveCapsuleButton *dateButton() const { return m_date; }
    const QList<ArchiveCapsuleButton *> &phaseChips() const { return m_chips; }
    KelvraAnchoredPopover *popover() const;

    void render();

private:
    void renderChips();
    void openProjectMenu();
    void openDateMenu();
    void syncPopover();

    QPointer<TrashPageModel> m_model;
    QWidget *m_searchCapsule;
    QLineEdit *m_search;
    PlainSymbolButton *m_clear;
    ArchiveCapsuleButton *m_project;
    ArchiveCapsuleButton *m_date;
    QScrollArea *m_phaseArea;
    QWidget *m_phaseRow;
    QHBoxLayout *m_phaseLayout;
    QList<ArchiveCapsuleButton *> m_chips;
    QStringList m_chipNames;
    QPointer<KelvraAnchoredPopover> m_popover;
};
