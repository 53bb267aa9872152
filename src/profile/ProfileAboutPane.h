#pragma once

#include <QPointer>
#include <QWidget>

class AccountLinkRow;
class KelvraFeedback;
class ProfilePageModel;
class ProfilePaneHeader;
class QLabel;

// The about pane: the action rows, the legal documents, the account deletion entry, the two
// notes, and the wordmark with the version below the list.
class ProfileAboutPane : public QWidget
{
    Q_OBJECT
public:
    explicit ProfileAboutPane(ProfilePageModel *model, QWidget *parent = nullptr);

    QList<AccountLinkRow *> rows() const { return m_rows; }
    AccountLinkRow *row(const QString &objectName) const;
    KelvraFeedback *sentNote() const { return m_sentNote; }
    KelvraFeedback *updateNote() const { return m_updateNote; }
    QLabel *versionLabel() const { return m_version; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void render();
    void retranslate();

    QPointer<ProfilePageModel> m_model;
    ProfilePaneHeader *m_header;
    QList<AccountLinkRow *> m_rows;
    QLabel *m_documentsCaption;
    KelvraFeedback *m_sentNote;
    KelvraFeedback *m_updateNote;
    QLabel *m_tagline;
    QLabel *m_version;
};
