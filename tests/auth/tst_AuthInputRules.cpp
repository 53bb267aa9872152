/*
 * Checks the text rules behind the sign-in forms: what typing keeps, how e-mail addresses and
 * phone numbers are normalised, which inputs count as valid, and which fields a message shakes.
 * Nearly every check is a pair of slots: the one ending in _data fills a table, and Qt Test then
 * runs its partner once for each row. The partner fetches the columns by name and compares one or
 * two calls with them. The checks share no state, so a row can be added or run alone.
 */
#include "AuthInputRules.h"

#include <QtTest>

// Lets a QVariant hold the set, which is how the table of fieldsToShake carries its expected
// fields from the data slot to the test.
Q_DECLARE_METATYPE(AuthFieldSet)

class TestAuthInputRules : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds the data slot by name, so a test and its _data partner must be renamed
    // together. Column names and types must also match the QFETCH lines, which are checked only at
    // run time.
    void emailFilter_data();
    void emailFilter();
    void passwordFilter_data();
    void passwordFilter();
    void normalizedEmail_data();
    void normalizedEmail();
    void validEmail_data();
    void validEmail();
    void fieldsToShake_data();
    void fieldsToShake();
    void phone_data();
    void phone();
    void code_data();
    void code();
    void passwordLength_data();
    void passwordLength();
    void maskedAndName();
};

void TestAuthInputRules::emailFilter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("plain address") << "Ann.Lee+x_1-2@Example.com"
                                   << "Ann.Lee+x_1-2@Example.com";
    // The dropped character is U+FF42, a full-width b: it is removed, not turned into its ASCII
    // form.
    QTest::newRow("full-width letter") << QString::fromUtf8("a\xEF\xBD\x82@c.d") << "a@c.d";
    QTest::newRow("chinese and space") << QString::fromUtf8("张 san@x.cn") << "san@x.cn";
    // The literal is split because a hex escape takes in every hex digit that follows, and the b
    // would become part of \xA0. While typing, the full-width at sign is lost; normalizedEmail
    // turns the same character into a plain one.
    QTest::newRow("full-width at sign dropped") << QString::fromUtf8("a\xEF\xBC\xA0"
                                                                     "b.c")
                                                << "ab.c";
    QTest::newRow("other ascii") << "a!#$%&'*/=?^`{|}~b"
                                 << "ab";
    // The emoji is two UTF-16 units in a QString, and both have to go.
    QTest::newRow("emoji") << QString::fromUtf8("a\xF0\x9F\x98\x80@b.c") << "a@b.c";
}

void TestAuthInputRules::emailFilter()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QCOMPARE(AuthInputRules::filteredEmailInput(typed), kept);
}

void TestAuthInputRules::passwordFilter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("ascii punctuation kept") << "Ab1!@# $%^"
                                            << "Ab1!@#$%^";
    // Control characters between letters are dropped and the letters close up, so a pasted line
    // break cannot end up inside a password.
    QTest::newRow("tab and newline") << "a\tb\nc\rd"
                                     << "abcd";
    QTest::newRow("chinese and space") << QString::fromUtf8("pass 密码word") << "password";
    QTest::newRow("non-breaking space") << QString::fromUtf8("a\xC2\xA0"
                                                             "b")
                                        << "ab";
}

void TestAuthInputRules::passwordFilter()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QCOMPARE(AuthInputRules::filteredPasswordInput(typed), kept);
}

void TestAuthInputRules::normalizedEmail_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("normalised");
    QTest::newRow("trim and lower") << "  Ann@Example.COM \n"
                                    << "ann@example.com";
    QTest::newRow("full-width at") << QString::fromUtf8("ann\xEF\xBC\xA0x.cn") << "ann@x.cn";
    // The prefix is matched whatever its case, and the spaces after it go as well.
    QTest::newRow("mailto") << "MAILTO:  ann@x.cn"
                            << "ann@x.cn";
    // U+200B, U+200C, U+200D and U+FEFF stand inside the address here, where trimming the ends
    // would not reach them.
    QTest::newRow("zero-width characters") << QString::fromUtf8("a\xE2\x80\x8B"
                                                                "n\xE2\x80\x8C"
                                                                "n\xE2\x80\x8D@x\xEF\xBB\xBF.cn")
                                           << "ann@x.cn";
}

void TestAuthInputRules::normalizedEmail()
{
    QFETCH(QString, text);
    QFETCH(QString, normalised);
    QCOMPARE(AuthInputRules::normalizedEmail(text), normalised);
}

void TestAuthInputRules::validEmail_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("shortest") << "a@b.c" << true;
    QTest::newRow("no dot after at") << "a@bc" << false;
    QTest::newRow("begins with at") << "@b.c" << false;
    QTest::newRow("two at signs") << "a@b@c.d" << false;
    QTest::newRow("no at") << "ab.c" << false;
    QTest::newRow("empty") << "" << false;
    // The check is loose: one at sign, not in first place, with a dot somewhere after it. Nothing
    // has to stand around that dot.
    QTest::newRow("dot only after at") << "a@." << true;
}

void TestAuthInputRules::validEmail()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(AuthInputRules::isValidEmail(text), valid);
}

void TestAuthInputRules::fieldsToShake_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<AuthFieldSet>("fields");
    using F = AuthField;
    QTest::newRow("code alone") << "验证码错误" << AuthFieldSet {F::Code};
    // Naming the code is not enough to shake its field: this row and the next two mention it
    // without saying it was wrong, and expect an empty set.
    QTest::newRow("code sent is text") << "验证码已发出，请查收" << AuthFieldSet {};
    QTest::newRow("code just sent") << "验证码刚发过，请稍后" << AuthFieldSet {};
    QTest::newRow("code cannot connect") << "验证码服务接通失败" << AuthFieldSet {};
    // The code wins over the password when a message names both, so the password field stays
    // still.
    QTest::newRow("code with password") << "验证码或密码错误" << AuthFieldSet {F::Code};
    QTest::newRow("passwords differ")
        << "两次密码不一样" << AuthFieldSet {F::Password, F::PasswordAgain};
    // The message never mentions a password; the word for "twice" alone selects both password
    // fields.
    QTest::newRow("twice") << "请输入两遍" << AuthFieldSet {F::Password, F::PasswordAgain};
    // The phone number is named too, but only the password field shakes.
    QTest::newRow("password") << "手机号或密码错误" << AuthFieldSet {F::Password};
    QTest::newRow("organisation name") << "组织名已被占用" << AuthFieldSet {F::OrgName};
    QTest::newRow("join code") << "组织码无效" << AuthFieldSet {F::Invite};
    QTest::newRow("choose first") << "请先选择要加入的组织" << AuthFieldSet {F::Invite};
    QTest::newRow("person name") << "请填写姓名" << AuthFieldSet {F::PersonName};
    QTest::newRow("email first") << "请先写下邮箱" << AuthFieldSet {F::Email};
    QTest::newRow("shown as text") << "登录失败，请重试" << AuthFieldSet {};
}

void TestAuthInputRules::fieldsToShake()
{
    QFETCH(QString, message);
    QFETCH(AuthFieldSet, fields);
    QCOMPARE(AuthInputRules::fieldsToShake(message), fields);
}

void TestAuthInputRules::phone_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("normalised");
    QTest::addColumn<bool>("valid");
    QTest::newRow("spaces around") << " 13800000001 "
                                   << "13800000001" << true;
    QTest::newRow("groups") << "138 0000-0001"
                            << "13800000001" << true;
    QTest::newRow("country prefix") << "+86 138-0000-0001"
                                    << "13800000001" << true;
    // Normalising does not judge: a number that is not valid comes through unchanged, and only
    // isValidPhone refuses it.
    QTest::newRow("second digit 2") << "12800000001"
                                    << "12800000001" << false;
    QTest::newRow("ten digits") << "1380000000"
                                << "1380000000" << false;
    // Eleven full-width digits spell 13800000001, so the length and the leading digits are right.
    // They are neither converted nor accepted: only ASCII digits pass.
    QTest::newRow("full-width digits")
        << QString::fromUtf8("\xEF\xBC\x91\xEF\xBC\x93\xEF\xBC\x98\xEF\xBC\x90\xEF\xBC\x90"
                             "\xEF\xBC\x90\xEF\xBC\x90\xEF\xBC\x90\xEF\xBC\x90\xEF\xBC\x90"
                             "\xEF\xBC\x91")
        << QString::fromUtf8("\xEF\xBC\x91\xEF\xBC\x93\xEF\xBC\x98\xEF\xBC\x90\xEF\xBC\x90"
                             "\xEF\xBC\x90\xEF\xBC\x90\xEF\xBC\x90\xEF\xBC\x90\xEF\xBC\x90"
                             "\xEF\xBC\x91")
        << false;
    QTest::newRow("trailing newline") << "13800000001\n"
                                      << "13800000001" << true;
}

void TestAuthInputRules::phone()
{
    QFETCH(QString, typed);
    QFETCH(QString, normalised);
    QFETCH(bool, valid);
    QCOMPARE(AuthInputRules::normalizedPhone(typed), normalised);
    // Validity is asked of the normalised number, so the rows with spaces, hyphens or +86 say
    // nothing about passing raw text to isValidPhone.
    QCOMPARE(AuthInputRules::isValidPhone(AuthInputRules::normalizedPhone(typed)), valid);
}

void TestAuthInputRules::code_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("valid");
    QTest::newRow("six digits") << "246810" << true;
    QTest::newRow("leading zero") << "012345" << true;
    // Unlike the phone number, the code is judged exactly as given, so a caller has to trim it
    // first.
    QTest::newRow("trailing space") << "246810 " << false;
    QTest::newRow("five") << "24681" << false;
    QTest::newRow("full-width") << QString::fromUtf8(
        "\xEF\xBC\x92\xEF\xBC\x94\xEF\xBC\x96\xEF\xBC\x98\xEF\xBC\x91"
        "\xEF\xBC\x90") << false;
}

void TestAuthInputRules::code()
{
    QFETCH(QString, code);
    QFETCH(bool, valid);
    QCOMPARE(AuthInputRules::isValidCode(code), valid);
}

void TestAuthInputRules::passwordLength_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("allowed");
    // The four plain rows sit on both sides of the limits: 6 and 128 are allowed, 5 and 129 are
    // not.
    QTest::newRow("5") << QString(5, 'a') << false;
    QTest::newRow("6") << QString(6, 'a') << true;
    QTest::newRow("128") << QString(128, 'a') << true;
    QTest::newRow("129") << QString(129, 'a') << false;
    // Six emoji are twelve UTF-16 units but six characters.
    QTest::newRow("six emoji") << QString::fromUtf8("\xF0\x9F\x98\x80").repeated(6) << true;
    // Each e with its accent is two code points but one character. Five of them make ten code
    // points, which would pass if those were counted, yet only five characters, one too few.
    QTest::newRow("combining marks count once")
        << QString::fromUtf8("e\xCC\x81").repeated(5) << false;
}

void TestAuthInputRules::passwordLength()
{
    QFETCH(QString, password);
    QFETCH(bool, allowed);
    QCOMPARE(AuthInputRules::isAllowedPasswordLength(password), allowed);
}

void TestAuthInputRules::maskedAndName()
{
    QCOMPARE(AuthInputRules::maskedPhone("13812345678"), "138****5678");
    // The first three and the last four digits are taken separately, so in a short number they
    // overlap: 12345 gives 123 and 2345.
    QCOMPARE(AuthInputRules::maskedPhone("12345"), "123****2345");
    QCOMPARE(AuthInputRules::registrationName("ann@x.cn"), "ann");
    // Empty parts before an at sign are skipped, so the name is bob and not an empty string.
    QCOMPARE(AuthInputRules::registrationName("@bob@x.cn"), "bob");
    // With no part left to use, the name falls back to a fixed word, so it is not empty even here.
    QCOMPARE(AuthInputRules::registrationName("@@@"), QString::fromUtf8("用户"));
}

// The rules work on text alone, so the run creates a QCoreApplication and needs no display.
QTEST_GUILESS_MAIN(TestAuthInputRules)
#include "tst_AuthInputRules.moc"
