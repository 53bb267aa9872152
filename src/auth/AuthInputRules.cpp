/*
 * Cleans, checks and interprets form text with static functions that work on their argument alone.
 * The two input filters share one pass over the text and differ only in the test they hand to it.
 * The validity checks do not normalise: a phone number typed with spaces passes only after
 * normalizedPhone has run. Rows to shake are found by searching the message for Chinese phrases,
 * so rewording a message can change which rows it selects.
 */
#include "AuthInputRules.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace {

bool isAsciiLetterOrDigit(char32_t c)
{
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9');
}

bool isAsciiWhiteSpace(char32_t c)
{
    return c == U' ' || (c >= U'\t' && c <= U'\r');
}

// Works on whole code points, so a character stored as a surrogate pair is kept or dropped as one.
// `keep` is a plain function pointer: a lambda passed here cannot capture.
QString keepScalars(const QString &text, bool (*keep)(char32_t))
{
    QString result;
    result.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        if (keep(c))
            result.append(QString::fromUcs4(&c, 1));
    }
    return result;
}

bool containsAny(const QString &text, std::initializer_list<const char *> parts)
{
    for (const char *part : parts) {
        if (text.contains(QString::fromUtf8(part)))
            return true;
    }
    return false;
}

} // namespace

QString AuthInputRules::filteredEmailInput(const QString &text)
{
    return keepScalars(text, [](char32_t c) {
        return c <= 0x7F
            && (isAsciiLetterOrDigit(c) || c == U'@' || c == U'.' || c == U'_' || c == U'+'
                || c == U'-');
    });
}

QString AuthInputRules::filteredPasswordInput(const QString &text)
{
    return keepScalars(text, [](char32_t c) { return c <= 0x7F && !isAsciiWhiteSpace(c); });
}

QString AuthInputRules::normalizedEmail(const QString &text)
{
    QString result = text.trimmed().toLower();
    result.replace(QChar(0xFF20), QLatin1Char('@'));
    if (result.startsWith(QLatin1String("mailto:")))
        result = result.mid(7).trimmed();
    for (const QChar c : {QChar(0x200B), QChar(0x200C), QChar(0x200D), QChar(0xFEFF)})
        result.remove(c);
    return result;
}

bool AuthInputRules::isValidEmail(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('@'), Qt::KeepEmptyParts);
    return parts.size() == 2 && !parts.first().isEmpty() && parts.last().contains(QLatin1Char('.'));
}

AuthFieldSet AuthInputRules::fieldsToShake(const QString &message)
{
    // The order of these tests decides. A message on the code that also says it was sent falls
    // through to the tests below, and the phrases for two differing passwords come before the
    // plain password test, which would select only the first row.
    if (message.contains(QStringLiteral("验证码"))
        && !containsAny(message, {"发出", "刚发", "接通"}))
        return {AuthField::Code};
    if (containsAny(message, {"两遍", "一样"}))
        return {AuthField::Password, AuthField::PasswordAgain};
    if (message.contains(QStringLiteral("密码")))
        return {AuthField::Password};
    if (message.contains(QStringLiteral("组织名")))
        return {AuthField::OrgName};
    if (containsAny(message, {"组织码", "先选择要加入"}))
        return {AuthField::Invite};
    if (message.contains(QStringLiteral("姓名")))
        return {AuthField::PersonName};
    if (message.contains(QStringLiteral("先写下邮箱")))
        return {AuthField::Email};
    return {};
}

QString AuthInputRules::normalizedPhone(const QString &text)
{
    // Separators go before the prefix test: "+86 138-1234-5678" becomes "13812345678".
    QString result = text.trimmed();
    result.remove(QLatin1Char(' '));
    result.remove(QLatin1Char('-'));
    if (result.startsWith(QLatin1String("+86")))
        result = result.mid(3);
    return result;
}

bool AuthInputRules::isValidPhone(const QString &normalized)
{
    static const QRegularExpression pattern(QStringLiteral("^1[3-9][0-9]{9}$"));
    return pattern.match(normalized).hasMatch();
}

bool AuthInputRules::isValidCode(const QString &code)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{6}$"));
    return pattern.match(code).hasMatch();
}

qsizetype AuthInputRules::perceivedLength(const QString &text)
{
    // Each boundary found after the start closes one grapheme, so a letter with a combining accent
    // counts once and empty text gives 0.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

bool AuthInputRules::isAllowedPasswordLength(const QString &password)
{
    const qsizetype length = perceivedLength(password);
    return length >= 6 && length <= 128;
}

QString AuthInputRules::maskedPhone(const QString &phone)
{
    return phone.left(3) + QStringLiteral("****") + phone.right(4);
}

QString AuthInputRules::registrationName(const QString &email)
{
    for (const QString &piece : email.split(QLatin1Char('@'))) {
        if (!piece.isEmpty())
            return piece;
    }
    return QStringLiteral("用户");
}
