#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

class SessionStore;

// The identity editor's state: the nickname and company-name fields with their focus, their
// shake tokens and their commits, the company-name reload and the avatar save.
class ProfileIdentity : public QObject
{
    Q_OBJECT
public:
    explicit ProfileIdentity(SessionStore *store, QObject *parent = nullptr);

    QString nickname() const { return m_nickname; }
    void setNickname(const QString &text);
    QString companyName() const { return m_companyName; }
    void setCompanyName(const QString &text);
    bool nicknameFocused() const { return m_nicknameFocused; }
    // Losing the focus commits the field.
    void setNicknameFocused(bool focused);
    bool companyFocused() const { return m_companyFocused; }
    void setCompanyFocused(bool focused);
    int shakeNickname() const { return m_shakeNickname; }
    int shakeCompany() const { return m_shakeCompany; }

    // Trims and saves the nickname; an empty one brings the account's name back and shakes.
    void commitNickname();
    // Trims and saves the company name (a super admin's only); an empty one shakes and reloads.
    void commitCompanyName();
    QCoro::Task<void> saveCompanyName(QString name);
    // Puts the organisation's stored name into the field unless the field has the focus; a
    // newer reload or a failure leaves the field alone.
    QCoro::Task<void> reloadCompanyName();
    // Reads a picked picture (size-capped, at most 256 pixels, JPEG 0.45) and saves it as the
    // account's avatar; a file that does not read ends silently.
    QCoro::Task<void> saveAvatarFile(QString path);

    // The page's content was shown: the field takes the account's name.
    void pageShown();
    // Follows the account: its name while the field has no focus, and a company-name reload
    // whenever the signed-in account changes.
    void accountChanged();

signals:
    void changed();

private:
    QPointer<SessionStore> m_store;
    QString m_nickname;
    QString m_companyName;
    bool m_nicknameFocused = false;
    bool m_companyFocused = false;
    int m_shakeNickname = 0;
    int m_shakeCompany = 0;
    QString m_accountName;
    QString m_openId;
    bool m_seenAccount = false;
    quint64 m_reload = 0;
};
