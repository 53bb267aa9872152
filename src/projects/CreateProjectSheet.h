#pragma once

#include "OverlaySlot.h"
#include "ProjectSheetRules.h"

#include <QHash>
#include <QPointer>

#include <QCoro/QCoroTask>
#include <QWidget>

class CreateProjectModel;
class FormTextFieldRow;
class KelvraAnchoredPopover;
class KelvraFeedback;
class MacOverlayHost;
class MacProjectOptionNamePanel;
class OverlayChromeHeader;
class PersonNameChip;
class ProjectSheetChoiceRow;
class QLabel;
class QVBoxLayout;

// The sheet that creates or edits a project: the header, the main, cooperation-period and terms
// sections, the save bar, the popovers of its choices and the option overlays. Draws its model
// and forwards every input to it.
class CreateProjectSheet : public QWidget
{
    Q_OBJECT
public:
    explicit CreateProjectSheet(CreateProjectModel *model, QWidget *parent = nullptr);
    ~CreateProjectSheet() override;

    CreateProjectModel *model() const;
    QWidget *row(const QString &name) const;
    KelvraAnchoredPopover *popover() const;
    KelvraFeedback *hint() const { return m_hint; }
    QWidget *saveButton() const { return m_save; }
    MacOverlayHost *optionOverlay() const;
    // The staff and customers read that the last appearance started is still running.
    bool isLoadingChoices() const { return m_loading; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildMainSection(QWidget *parent);
    QWidget *buildDurationSection(QWidget *parent);
    QWidget *buildTermsSection(QWidget *parent);
    QWidget *buildSaveBar(QWidget *parent);
    void showPopover(QWidget *content, QWidget *anchor, bool arrowOnTop,
                     std::function<void()> closed);
    void openChoice(CreateProjectPicker picker);
    void openSignedOn();
    void openProducer();
    void close();
    void render();
    void renderOverlays();
    QCoro::Task<void> loadChoices();

    QPointer<CreateProjectModel> m_model;
    OverlayChromeHeader *m_header;
    FormTextFieldRow *m_name;
    QHash<int, ProjectSheetChoiceRow *> m_choices;
    QHash<QString, QWidget *> m_rows;
    QWidget *m_signedRow;
    QLabel *m_signedValue;
    QLabel *m_signedChevron;
    QWidget *m_duration;
    QLabel *m_durationValue;
    FormTextFieldRow *m_target;
    FormTextFieldRow *m_quota;
    FormTextFieldRow *m_amount;
    QWidget *m_producerButton;
    PersonNameChip *m_producerChip;
    KelvraFeedback *m_hint;
    QWidget *m_save;
    QPointer<KelvraAnchoredPopover> m_popover;
    OverlaySlot<MacOverlayHost> m_editorHost;
    OverlaySlot<MacOverlayHost> m_addHost;
    QPointer<MacProjectOptionNamePanel> m_addPanel;
    // A read of the staff and the customers is running.
    bool m_loading = false;
};
