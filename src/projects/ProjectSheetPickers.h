#pragma once

#include "ProjectSheetRules.h"

#include <QObject>

#include <optional>

class CreateProjectModel;

// The project sheet's popovers: at most one list picker open, the signing-date picker and the
// producer picker, and which of them an opening closes.
class ProjectSheetPickers : public QObject
{
    Q_OBJECT
public:
    explicit ProjectSheetPickers(CreateProjectModel &model);

    const std::optional<CreateProjectPicker> &openPicker() const { return m_openPicker; }
    bool isOpen(CreateProjectPicker picker) const { return m_openPicker == picker; }
    void toggle(CreateProjectPicker picker);
    // A popover that closed on its own; a late close leaves another picker alone.
    void closed(CreateProjectPicker picker);
    void pick(CreateProjectPicker picker, const QString &choice);
    QStringList choices(CreateProjectPicker picker) const;
    QString shownChoice(CreateProjectPicker picker) const;

    bool isSignedPickerOpen() const { return m_signedOpen; }
    void toggleSignedPicker();
    void signedPickerClosed();

    bool isProducerPickerOpen() const { return m_producerOpen; }
    void openProducerPicker();
    void producerPickerClosed();
    void pickProducer(const ProjectPerson &person);
    bool isChosenProducer(const ProjectPerson &person) const;

    // Everything closed, as when an option overlay opens.
    void closeAll();

signals:
    void changed();

private:
    CreateProjectModel &m_model;
    std::optional<CreateProjectPicker> m_openPicker;
    bool m_signedOpen = false;
    bool m_producerOpen = false;
};
