#pragma once

#include "OverlaySlot.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class KelvraFeedback;
class MacOverlayHost;
class MacProjectOptionNamePanel;
class OverlayChromeHeader;
class ProjectOptionsEditorModel;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

// The editor of one option list: its values, each renamed by a click on its name or deleted
// after a confirmation in its row; the rename panel lies over it.
class ProjectOptionsEditor : public QWidget
{
    Q_OBJECT
public:
    explicit ProjectOptionsEditor(ProjectOptionsEditorModel *model, QWidget *parent = nullptr);
    ~ProjectOptionsEditor() override;

    ProjectOptionsEditorModel *model() const;
    MacProjectOptionNamePanel *renamePanel() const { return m_renamePanel; }
    QStringList rowIds() const { return m_rowIds; }

signals:
    void closeRequested();

private:
    void render();
    void rebuildRows();

    QPointer<ProjectOptionsEditorModel> m_model;
    OverlayChromeHeader *m_header;
    KelvraFeedback *m_feedback;
    QStackedWidget *m_stack;
    QWidget *m_list;
    QVBoxLayout *m_listLayout;
    QStringList m_rowIds;
    QString m_rowsSignature;
    // The delete target the rows were last built for: the rows that enter or leave the
    // confirmation fade their controls in.
    std::optional<QString> m_builtDeleteTarget;
    OverlaySlot<MacOverlayHost> m_renameHost;
    QPointer<MacProjectOptionNamePanel> m_renamePanel;
};
