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
    using Picker = ProjectSheetRules::Picker;

    explicit ProjectSheetPickers(CreateProjectModel &model);

    const std::optional<Picker> &openPicker() const { return m_openPicker; }
    bool isOpen(Picker picker) const { return m_openPicker == picker; }
    void toggle(Picker picker);
    // A popover that closed on its own; a late close leaves another picker alone.
    void closed(Picker picker);
    void pick(Picker picker, const QString &choice);
    QStringList choices(Picker picker) const;
    QString shownChoice(Picker picker) const;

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
    std::optional<Picker> m_openPicker;
    bool m_signedOpen = false;
    bool m_producerOpen = false;
};
