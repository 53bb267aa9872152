/*
 * Keeps the open or closed state of the sheet's popovers and passes the choices made in them to
 * the model. A call that alters the state updates its fields first and emits one changed() last,
 * so listeners read a settled state. Choice lists and shown texts are not stored here but computed
 * from the model's current form on request.
 */
#include "ProjectSheetPickers.h"

#include "CreateProjectModel.h"

// Being a child of the model, this object is deleted with it, which keeps it from outliving the
// object m_model refers to.
ProjectSheetPickers::ProjectSheetPickers(CreateProjectModel &model)
    : QObject(&model)
    , m_model(model)
{ }

void ProjectSheetPickers::toggle(CreateProjectPicker picker)
{
    m_signedOpen = false;
    if (m_openPicker == picker)
        m_openPicker.reset();
    else
        m_openPicker = picker;
    emit changed();
}

void ProjectSheetPickers::closed(CreateProjectPicker picker)
{
    if (m_openPicker != picker)
        return;
    m_openPicker.reset();
    emit changed();
}

void ProjectSheetPickers::pick(CreateProjectPicker picker, const QString &choice)
{
    m_openPicker.reset();
    m_model.choose(picker, choice);
    emit changed();
}

QStringList ProjectSheetPickers::choices(CreateProjectPicker picker) const
{
    return ProjectSheetRules::choicesOf(picker, m_model.form(), m_model.project(),
                                        m_model.session().options);
}

QString ProjectSheetPickers::shownChoice(CreateProjectPicker picker) const
{
    return ProjectSheetRules::shownChoice(picker, m_model.form());
}

void ProjectSheetPickers::toggleSignedPicker()
{
    m_openPicker.reset();
    m_producerOpen = false;
    m_signedOpen = !m_signedOpen;
    emit changed();
}

void ProjectSheetPickers::signedPickerClosed()
{
    // Returns silently when already closed, for instance after closeAll(), so a late close causes
    // no second changed().
    if (!m_signedOpen)
        return;
    m_signedOpen = false;
    emit changed();
}

void ProjectSheetPickers::openProducerPicker()
{
    m_openPicker.reset();
    m_signedOpen = false;
    m_producerOpen = true;
    emit changed();
}

void ProjectSheetPickers::producerPickerClosed()
{
    if (!m_producerOpen)
        return;
    m_producerOpen = false;
    emit changed();
}

void ProjectSheetPickers::pickProducer(const ProjectPerson &person)
{
    m_model.chooseProducer(person);
    m_producerOpen = false;
    emit changed();
}

bool ProjectSheetPickers::isChosenProducer(const ProjectPerson &person) const
{
    return ProjectSheetRules::isChosenProducer(m_model.form(), person);
}

void ProjectSheetPickers::closeAll()
{
    m_openPicker.reset();
    m_signedOpen = false;
    m_producerOpen = false;
    emit changed();
}
