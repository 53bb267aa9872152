#pragma once

#include "CreateProjectModel.h"

#include <QObject>

#include <QCoro/QCoroTask>

#include <optional>

// The add panel of the project sheet: a new category or contract type named and written, then
// chosen in the form.
class ProjectOptionAdd : public QObject
{
    Q_OBJECT
public:
    explicit ProjectOptionAdd(CreateProjectModel &model);

    bool isShown() const { return m_shown; }
    const std::optional<ProjectOptionEditorRoute> &route() const { return m_route; }
    // "项目分类" or "签约类型"; empty without a route.
    QString kindTitle() const;
    const QString &name() const { return m_name; }
    void setName(const QString &name);
    bool inProgress() const { return m_inProgress; }
    // A key or the service's text; empty for none.
    const QString &error() const { return m_error; }
    bool canClose() const { return !m_inProgress; }

    void open(const ProjectOptionEditorRoute &route);
    void close();
    QCoro::Task<void> confirm();

signals:
    void changed();

private:
    CreateProjectModel &m_model;
    bool m_shown = false;
    std::optional<ProjectOptionEditorRoute> m_route;
    QString m_name;
    bool m_inProgress = false;
    QString m_error;
};
