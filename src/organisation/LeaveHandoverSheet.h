#pragma once

#include <QPointer>
#include <QWidget>

class KelvraAnchoredPopover;
class KelvraPersonPopover;
class LeaveHandover;
class MacFormActionButton;
class MacSegmentedControl;
class MenuFieldLabel;
class OverlayChromeHeader;
class QVBoxLayout;

// The hand-over sheet "交接": the leaving member, "无" without projects, the choice between one
// successor and one producer per project (more than one project), the pickers, and "离职".
// One picker's popover is open at a time. Draws its flow.
class LeaveHandoverSheet : public QWidget
{
    Q_OBJECT
public:
    explicit LeaveHandoverSheet(LeaveHandover *leave, QWidget *parent = nullptr);

    MacFormActionButton *confirmButton() const { return m_confirm; }
    MacSegmentedControl *splitChoice() const { return m_split; }
    // The picker's button for "shared" or a project id; null when not shown.
    MenuFieldLabel *pickerButton(const QString &key) const;
    // The open popover's list; null while none is open.
    KelvraPersonPopover *openPicker() const;
    const QString &openPick() const { return m_openPick; }
    void togglePick(const QString &key);

private:
    void rebuild();
    void render();
    QWidget *pickerRow(const QString &key, const QString &title, QWidget *parent);
    QString selectionOf(const QString &key) const;

    QPointer<LeaveHandover> m_leave;
    OverlayChromeHeader *m_header;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_sections = nullptr;
    MacSegmentedControl *m_split = nullptr;
    QHash<QString, MenuFieldLabel *> m_pickers;
    QHash<QString, QString> m_pickerTitles;
    MacFormActionButton *m_confirm;
    KelvraAnchoredPopover *m_popover = nullptr;
    QString m_openPick;
    QString m_popoverKey;
    bool m_builtSplit = false;
};
