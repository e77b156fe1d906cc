// The internal messages: mailbox lists and pages, search, the viewer and read state,
// composing and sending to users and groups, and the unread count of the main window.
#include "runtime/Db.h"
#include "runtime/Failpoint.h"
#include "session/Central_Mensajes.h"
#include "session/Comandos_Consultas.h"
#include "session/Login.h"
#include "app/Menu_Principal.h"
#include "session/Session.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QSqlQuery>
#include <QTest>
#include <algorithm>

using testsupport::Boxes;

namespace {

// Fixed origin for message times. Tests add seconds, minutes or days to it, so the order by date
// is known in advance and formatted dates can be compared as text: kBase.addSecs(60) must show as
// "01/03/2024 08:01:00".
const QDateTime kBase(QDate(2024, 3, 1), QTime(8, 0, 0));

// Inserts a user and reads the generated code back by name, so a name should be used once per
// test. In Estado "0" is enabled and "1" disabled. A funcionario of 0 means the user has no
// employee, which decides which groups can reach him.
int addUser(const QString& name, const QString& estado = QStringLiteral("0"), int funcionario = 0,
            const QString& scope = QStringLiteral("QUELMA"))
{
    testsupport::exec(QStringLiteral("INSERT INTO Usuarios (Usuario, Sucursal, Password, Estado, Cod_Funcionario) "
                                     "VALUES (?, ?, 'x', ?, ?)"),
                      {name, scope, estado, QString::number(funcionario)});
    return testsupport::scalar(QStringLiteral("SELECT Cod_Usuario FROM Usuarios WHERE Usuario = ?"), {name}).toInt();
}

struct Flags {
    const char* noc = "0";
    const char* comercial = "0";
    const char* financiero = "0";
    const char* gerencia = "0";
    const char* habilitado = "1";
};

// The new code is read back as the highest one in the table. That holds because codes grow with
// each insert and the tests insert one row at a time.
int addEmployee(const QString& name, Flags f = {})
{
    testsupport::exec(QStringLiteral("INSERT INTO Funcionarios (Nombre, Noc, Comercial, Financiero, Gerencia, Habilitado) "
                                     "VALUES (?, ?, ?, ?, ?, ?)"),
                      {name, QString::fromLatin1(f.noc), QString::fromLatin1(f.comercial), QString::fromLatin1(f.financiero),
                       QString::fromLatin1(f.gerencia), QString::fromLatin1(f.habilitado)});
    return testsupport::scalar(QStringLiteral("SELECT MAX(Cod_Funcionario) FROM Funcionarios")).toInt();
}

// Adds a row without looking for an equal one, so two calls leave the permission granted twice.
// The group test uses that to check that a double grant still gives one message.
void grant(int codUsuario, int code)
{
    testsupport::exec(QStringLiteral("INSERT INTO Usuario_Permisos (Cod_Usuario, Permisos) VALUES (?, ?)"), {codUsuario, code});
}

// Writes the row straight into the table, past the screen and its checks, so sender and recipient
// need not exist as users. Fecha_Lectura is not set, not even for a message stored as read; a test
// that needs the reading time updates the row itself. Returns the code of the new row.
int addMsg(const QString& from, const QString& to, const QDateTime& when, const QString& estado,
           const QString& asunto = QStringLiteral("ASUNTO"), const QString& texto = QStringLiteral("texto"))
{
    testsupport::exec(QStringLiteral("INSERT INTO Mensages (Fecha_Envio, Emisor, Receptor, Mensage, Estado, Asunto) "
                                     "VALUES (?, ?, ?, ?, ?, ?)"),
                      {when, from, to, texto, estado, asunto});
    return testsupport::scalar(QStringLiteral("SELECT MAX(Cod_Mensage) FROM Mensages")).toInt();
}

// Reads the first value of a query as a number. It serves for row counts and also for a single
// Estado or a difference in seconds. A QVariant that holds no value converts to 0.
int count(const QString& sql, const QVariantList& binds = {})
{
    return testsupport::scalar(sql, binds).toInt();
}

// Picks an entry of a list as the user does.
void choose(rt::ComboBox* c, const QString& text)
{
    // MatchFixedString compares the whole entry without regard to case, so "NOC" does not pick a
    // longer entry that merely starts with it.
    const int i = c->findText(text, Qt::MatchFixedString);
    // A failed ASSERT leaves this helper only. The calling test goes on with the entry not chosen,
    // and the failure is already recorded.
    ASSERT_GE(i, 0) << text.toStdString();
    c->setCurrentIndex(i);
    // Changing the index from code does not emit activated, which Qt keeps for a choice made by
    // the user, so it is emitted by hand. The screen tells the two apart:
    // GroupChoiceShowsTheSixGroups gets a different group list when the text is set from code.
    emit c->activated(i);
}

// Row 0 holds the titles, so reading starts at row 1. An empty grid keeps one blank row, so the
// result for it is a list with one empty string, not an empty list.
QStringList column(rt::FlexGrid* g, int col)
{
    QStringList out;
    for (int r = 1; r < g->Rows(); ++r) out << g->TextMatrix(r, col);
    return out;
}

// SELECT statements the program has run on MYCONEX so far, prepared or plain (the status
// query itself counts none).
int statementsOnMyconex()
{
    // Session status counters belong to one connection, so the query has to run on the connection
    // being measured. Run on another one it would return that connection's own counter.
    QSqlQuery q(Comandos_Consultas::MYCONEX());
    EXPECT_TRUE(q.exec(QStringLiteral("SHOW SESSION STATUS LIKE 'Com_select'")));
    int n = 0;
    while (q.next()) n += q.value(1).toInt();
    return n;
}

// The unread count as the main window shows it. It is text, and with nothing unread it reads "0",
// not an empty string.
QString label10()
{
    return Menu_Principal::get()->Label10->Caption();
}

// State is kept in the program's single instances (login form, main window, mailbox) and in the
// database, so both ends of a test reset it. A test first inserts its users and messages, then
// calls login(), then open() or openSent(), because the mailbox reads the rows that belong to the
// session's user.
class Mensajes : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::resetProgram();
        // Several checks count whole tables, such as "no message stored" or "150 rows", and the
        // expected recipients of GENERAL are every matching user. Rows left by another test would
        // break both.
        testsupport::truncate({QStringLiteral("Mensages"), QStringLiteral("Usuarios"), QStringLiteral("Usuario_Permisos"),
                               QStringLiteral("Funcionarios")});
    }
    void TearDown() override
    {
        // A test that announces a message box with Boxes::expect fails here if the box did not
        // appear, even when the test does not check it itself.
        EXPECT_EQ(Boxes::pending(), 0) << "a scripted message box did not show";
        testsupport::resetProgram();
    }

    // The session of `name` (the fields the login fills) and the mailbox open on page 1.
    void login(const QString& name)
    {
        Login::get()->Text1->setText(name);
        session::Session s;
        // The user's own code, as the login reads it with his name.
        const QVariant cod = testsupport::scalar(QStringLiteral("SELECT Cod_Usuario FROM Usuarios WHERE Usuario = ?"), {name});
        // A name without a row in Usuarios gets the code "1". The session keeps code and name side
        // by side, which is what lets later tests change the name in the table under a session
        // that is already open.
        s.userCode = cod.isValid() ? cod.toString() : QStringLiteral("1");
        s.login = name;
        session::Session::begin(s);
        // Opens the connection that statementsOnMyconex() asks, so counting statements makes sense
        // only after login().
        Comandos_Consultas::Abrir_MYCONEX();
    }
    // Loads the mailbox if needed and runs the pending tick of Timer8 at once instead of waiting
    // for the clock. When it returns, the received list is filled and the main window's count is
    // written. EXPECT is used because ASSERT cannot stand in a function that returns a value.
    Central_Mensajes* open()
    {
        Central_Mensajes* f = Central_Mensajes::get();
        EXPECT_TRUE(f->Timer8->fireIfArmed()) << "the load arms the received list";
        return f;
    }
    // Starts from open(), so the received list has been loaded too. Selecting the tab does not
    // fill the sent list by itself: it arms Timer9, and the rows appear when that fires.
    Central_Mensajes* openSent()
    {
        Central_Mensajes* f = open();
        f->SSTab1->setTab(1);  // as the user selects the tab
        EXPECT_TRUE(f->Timer9->fireIfArmed());
        return f;
    }
};

// ---------------------------------------------------------------------------------------
// Received list, pages, count

TEST_F(Mensajes, PageOneShowsUnreadFirstInRedNewestFirstAndPageThreeRows101To120)
{
    addUser(QStringLiteral("JUAN"));
    addUser(QStringLiteral("ANA"));
    addUser(QStringLiteral("BETO"), QStringLiteral("1"));  // disabled sender
    struct M {
        int code;
        QDateTime when;
        bool unread;
    };
    // The expected list is built from the same values as the stored rows, then sorted by the rule
    // under test. The grid is compared with it row by row through the message code.
    QList<M> all;
    for (int i = 0; i < 120; ++i) {
        // Unread ones are neither the newest nor the oldest.
        const bool unread = i == 10 || i == 50 || i == 90;
        // One minute apart, so no two messages share a date and the order has a single right
        // answer.
        const QDateTime when = kBase.addSecs(60 * i);
        all.append({addMsg(QStringLiteral("ANA"), QStringLiteral("JUAN"), when, unread ? QStringLiteral("0") : QStringLiteral("1"),
                           QStringLiteral("ASUNTO %1").arg(i)),
                    when, unread});
    }
    // Both rows that must stay out, one from a disabled sender and one for somebody else, are
    // unread and a day newer than the rest. If either slipped in it would take row 1 and shift
    // every comparison below.
    addMsg(QStringLiteral("BETO"), QStringLiteral("JUAN"), kBase.addDays(1), QStringLiteral("0"));
    addMsg(QStringLiteral("ANA"), QStringLiteral("OTRO"), kBase.addDays(1), QStringLiteral("0"));
    // Unread first, then newest first. With 120 messages this gives 90, 50, 10, then 119, 118 and
    // so on, so row 4 is the first read one. Page 3 starts at index 100: three unread and 97 read
    // ones come before it, which makes its first row message 20.
    std::stable_sort(all.begin(), all.end(), [](const M& a, const M& b) {
        if (a.unread != b.unread) return a.unread;
        return a.when > b.when;
    });

    login(QStringLiteral("JUAN"));
    Central_Mensajes* f = open();
    rt::FlexGrid* g = f->MSHFlexGrid1;
    // One title row and the 50 messages of a full page.
    ASSERT_EQ(g->Rows(), 51);
    EXPECT_EQ(g->TextMatrix(0, 0), QStringLiteral("FECHA"));
    EXPECT_EQ(g->TextMatrix(0, 2), QStringLiteral("RECIBIDO DE:"));
    // Column 5 holds the message code at zero width: the user does not see it, but it tells which
    // message a row stands for.
    EXPECT_EQ(g->ColWidth(5), 0);
    for (int r = 1; r <= 50; ++r) {
        const M& m = all.at(r - 1);
        EXPECT_EQ(g->TextMatrix(r, 5), QString::number(m.code)) << "row " << r;
        EXPECT_EQ(g->TextMatrix(r, 4), m.unread ? QStringLiteral("NO LEIDO") : QStringLiteral("LEIDO")) << "row " << r;
        EXPECT_EQ(g->cellBackColor(r, 2), m.unread ? 0x0000FFu : 0u) << "row " << r;
    }
    EXPECT_EQ(column(g, 4).mid(0, 4), QStringList({"NO LEIDO", "NO LEIDO", "NO LEIDO", "LEIDO"}));
    EXPECT_EQ(g->TextMatrix(1, 0), all.at(0).when.toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(g->TextMatrix(1, 1), all.at(0).when.toString(QStringLiteral("HH:mm")));
    EXPECT_EQ(g->TextMatrix(1, 2), QStringLiteral("ANA"));
    EXPECT_EQ(label10(), QStringLiteral("3")) << "the disabled sender's unread message is not counted";
    EXPECT_TRUE(f->Frame7->Visible());
    // The label of the page being shown has a panel border and the others have none. After the
    // jump to page 3 the border must have moved from Label1 to Label3.
    EXPECT_EQ(f->Label1->frameShape(), QFrame::Panel);

    rt::fire(f->Label3->Click);
    ASSERT_EQ(g->Rows(), 21) << "page 3 holds rows 101 to 120";
    for (int r = 1; r <= 20; ++r) EXPECT_EQ(g->TextMatrix(r, 5), QString::number(all.at(100 + r - 1).code)) << "row " << r;
    EXPECT_EQ(f->Label3->frameShape(), QFrame::Panel);
    EXPECT_EQ(f->Label1->frameShape(), QFrame::NoFrame);

    // Page 4 would begin at row 151, and there are 120 messages.
    rt::fire(f->Label4->Click);
    EXPECT_EQ(g->Rows(), 2) << "an empty page: the title row and one empty row";
    EXPECT_EQ(g->TextMatrix(1, 5), QString());
    // The blank row has no message code, so there is nothing to open.
    g->clickCell(1, 0);
    EXPECT_TRUE(f->Frame7->Visible()) << "a click on the empty row does nothing";
    EXPECT_FALSE(f->Frame8->Visible());
}

// Guards the cost of a reload: however many rows a page shows, it takes one SELECT for the rows
// and one for the unread count. Looking up something per row would raise the difference by up to
// 50 here.
TEST_F(Mensajes, OnePageIsOneQueryAndTheCountAnother)
{
    addUser(QStringLiteral("JUAN"));
    addUser(QStringLiteral("ANA"));
    for (int i = 0; i < 130; ++i)
        addMsg(QStringLiteral("ANA"), QStringLiteral("JUAN"), kBase.addSecs(i), i % 7 ? QStringLiteral("1") : QStringLiteral("0"));
    login(QStringLiteral("JUAN"));
    Central_Mensajes* f = open();
    int before = statementsOnMyconex();
    // Two readings in a row must agree; otherwise the differences below would include the
    // measuring itself.
    EXPECT_EQ(statementsOnMyconex(), before) << "the status query counts nothing";
    before = statementsOnMyconex();
    rt::fire(f->Label2->Click);
    EXPECT_EQ(statementsOnMyconex() - before, 2);
    before = statementsOnMyconex();
    // open() has already used up the tick armed by the load, so the timer is armed again to
    // measure a plain reload.
    rt::arm(f->Timer8);
    f->Timer8->fireIfArmed();
    EXPECT_EQ(statementsOnMyconex() - before, 2);
    rt::fire(f->Command20->Click);
    before = statementsOnMyconex();
    // One change of the text is one search, and it costs the same as a page: the rows and the
    // count.
    f->Maskedbox1->setText(QStringLiteral("AS"));
    EXPECT_EQ(statementsOnMyconex() - before, 2);
    // The tab is selected before the reading is taken, so the difference covers just the work done
    // when Timer9 fires.
    f->SSTab1->setTab(1);
    before = statementsOnMyconex();
    f->Timer9->fireIfArmed();
    EXPECT_EQ(statementsOnMyconex() - before, 1) << "the sent list does not count";
}

// Whether the other party is enabled is looked up each time a list is read, not when the message
// is sent. The test first sees BETO's messages in both lists, disables him with the screen open,
// and sees them vanish at the next load while the four rows stay in the table.
TEST_F(Mensajes, DisabledSenderIsHiddenFromListAndCountAndDisabledRecipientFromSentList)
{
    addUser(QStringLiteral("JUAN"));
    addUser(QStringLiteral("ANA"));
    const int beto = addUser(QStringLiteral("BETO"));
    const int fromBeto = addMsg(QStringLiteral("BETO"), QStringLiteral("JUAN"), kBase, QStringLiteral("0"));
    addMsg(QStringLiteral("ANA"), QStringLiteral("JUAN"), kBase.addSecs(-60), QStringLiteral("0"));
    const int toBeto = addMsg(QStringLiteral("JUAN"), QStringLiteral("BETO"), kBase, QStringLiteral("0"));
    addMsg(QStringLiteral("JUAN"), QStringLiteral("ANA"), kBase.addSecs(-60), QStringLiteral("0"));

    login(QStringLiteral("JUAN"));
    // Fills both lists, so each can be checked before BETO is disabled.
    Central_Mensajes* f = openSent();
    EXPECT_EQ(column(f->MSHFlexGrid1, 5).size(), 2);
    EXPECT_TRUE(column(f->MSHFlexGrid1, 5).contains(QString::number(fromBeto)));
    EXPECT_TRUE(column(f->MSHFlexGrid2, 5).contains(QString::number(toBeto)));
    EXPECT_EQ(label10(), QStringLiteral("2"));

    testsupport::exec(QStringLiteral("UPDATE Usuarios SET Estado = '1' WHERE Cod_Usuario = ?"), {beto});
    // Selecting a tab arms the timer of that tab's list, so going back to tab 0 is enough to have
    // the received list read again.
    f->SSTab1->setTab(0);
    ASSERT_TRUE(f->Timer8->fireIfArmed());
    // The other party is in column 2 of the received list and in column 1 of the sent list.
    EXPECT_EQ(column(f->MSHFlexGrid1, 2), QStringList{QStringLiteral("ANA")});
    EXPECT_EQ(label10(), QStringLiteral("1"));
    f->SSTab1->setTab(1);
    ASSERT_TRUE(f->Timer9->fireIfArmed());
    EXPECT_EQ(column(f->MSHFlexGrid2, 1), QStringList{QStringLiteral("ANA")});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Mensages")), 4) << "hidden, not deleted";
}

// The count can be refreshed without opening the mailbox. Of the seven messages, four count: the
// others are already read, come from a disabled sender, or are addressed to PEDRO.
TEST_F(Mensajes, CountFunctionWritesTheMainWindowLabelWithoutTheMailbox)
{
    addUser(QStringLiteral("JUAN"));
    addUser(QStringLiteral("ANA"));
    addUser(QStringLiteral("BETO"), QStringLiteral("1"));
    for (int i = 0; i < 4; ++i) addMsg(QStringLiteral("ANA"), QStringLiteral("JUAN"), kBase.addSecs(i), QStringLiteral("0"));
    addMsg(QStringLiteral("ANA"), QStringLiteral("JUAN"), kBase, QStringLiteral("1"));
    addMsg(QStringLiteral("BETO"), QStringLiteral("JUAN"), kBase, QStringLiteral("0"));
    addMsg(QStringLiteral("ANA"), QStringLiteral("PEDRO"), kBase, QStringLiteral("0"));
    login(QStringLiteral("JUAN"));
    // Logging in does not count by itself; the label keeps its "0" until the function is called.
    EXPECT_EQ(label10(), QStringLiteral("0"));
    Central_Mensajes_ContarNoLeidos();
    EXPECT_EQ(label10(), QStringLiteral("4"));
    // isLoaded() is asked instead of get(), because get() would load the form and spoil the check.
    EXPECT_FALSE(Central_Mensajes::isLoaded());
    // A change in the table does not reach the label until the function runs again.
    testsupport::exec(QStringLiteral("UPDATE Mensages SET Estado = '1' WHERE Receptor = 'JUAN'"));
    Central_Mensajes_ContarNoLeidos();
    EXPECT_EQ(label10(), QStringLiteral("0"));
}

// What the user types is searched as plain text in the sender and in the subject, though the
// characters %, _ and backslash mean something in a LIKE pattern. Each sample message is built so
// that a pattern taken raw would find a wrong row or miss the right one.
TEST_F(Mensajes, SearchMatchesSenderOrSubjectLiterally)
{
    addUser(QStringLiteral("JUAN"));
    addUser(QStringLiteral("ANA"));
    addUser(QStringLiteral("CARLOS"));
    // Puts the underscore into a user's name, so the literal search is checked on the sender as
    // well as on the subject.
    addUser(QStringLiteral("PE_RO"));
    const int pct = addMsg(QStringLiteral("ANA"), QStringLiteral("JUAN"), kBase, QStringLiteral("1"), QStringLiteral("DESCUENTO 10%"));
    const int ten = addMsg(QStringLiteral("ANA"), QStringLiteral("JUAN"), kBase.addSecs(1), QStringLiteral("1"),
                           QStringLiteral("DESCUENTO 100 GS"));
    const int carlos = addMsg(QStringLiteral("CARLOS"), QStringLiteral("JUAN"), kBase.addSecs(2), QStringLiteral("1"),
                              QStringLiteral("REUNION"));
    const int under = addMsg(QStringLiteral("PE_RO"), QStringLiteral("JUAN"), kBase.addSecs(3), QStringLiteral("1"),
                             QStringLiteral("HOLA"));
    const int slash = addMsg(QStringLiteral("ANA"), QStringLiteral("JUAN"), kBase.addSecs(4), QStringLiteral("1"),
                             QStringLiteral("RUTA C:\\DATOS"));
    // What the wildcards would match: "E_R" in "PEDRO", "10%" in "100".
    addMsg(QStringLiteral("ANA"), QStringLiteral("JUAN"), kBase.addSecs(-50), QStringLiteral("1"), QStringLiteral("PEDRO VIENE"));
    // Sixty older messages push the total to 66, more than a page, so the first page and the whole
    // mailbox are different things in the checks below.
    for (int i = 0; i < 60; ++i)
        addMsg(QStringLiteral("ANA"), QStringLiteral("JUAN"), kBase.addSecs(-100 - i), QStringLiteral("1"), QStringLiteral("VIEJO"));

    login(QStringLiteral("JUAN"));
    Central_Mensajes* f = open();
    rt::fire(f->Command20->Click);
    EXPECT_FALSE(f->Command20->Visible());
    EXPECT_TRUE(f->Maskedbox1->Visible());

    const struct {
        const char* typed;
        QList<int> codes;  // newest first
    } cases[] = {
        {"10%", {pct}},
        {"100", {ten}},
        {"carlos", {carlos}},       // upper-cased as typed; matches the sender
        {"E_R", {under}},           // "_" is a letter here, not a wildcard
        {"C:\\", {slash}},
        {"NADA QUE VER", {}},
    };
    for (const auto& c : cases) {
        // Setting the text runs the search at once, with no button press, and each new text
        // replaces the previous search.
        f->Maskedbox1->setText(QString::fromLatin1(c.typed));
        QStringList expected;
        for (int code : c.codes) expected << QString::number(code);
        if (expected.isEmpty()) expected << QString();  // the title row and one empty row
        EXPECT_EQ(column(f->MSHFlexGrid1, 5), expected) << c.typed;
    }
    EXPECT_EQ(f->Maskedbox1->Text(), QStringLiteral("NADA QUE VER"));

    f->Maskedbox1->setText(QString());
    EXPECT_EQ(f->MSHFlexGrid1->Rows(), 51) << "emptying the search shows the first 50 rows again";
    // The newest of the 66 messages, four seconds after kBase; all of them are read, so date alone
    // decides.
    EXPECT_EQ(f->MSHFlexGrid1->TextMatrix(1, 5), QString::number(slash));

    // The page labels keep their look; a page label loads its page without the search.
    f->Maskedbox1->setText(QStringLiteral("REUNION"));
    // A search does not move the page mark: Label1 keeps its border although the grid shows search
    // results.
    EXPECT_EQ(f->Label1->frameShape(), QFrame::Panel);
    // With the search for REUNION still applied, page 2 would be empty. Without it 66 - 50 = 16
    // messages are left for it.
    rt::fire(f->Label2->Click);
    EXPECT_EQ(f->MSHFlexGrid1->Rows(), 1 + 16) << "66 messages: page 2 holds 16";

    // Undoes what Command20 did: the search box goes and the button that opens it comes back.
    rt::fire(f->Command19->Click);
    EXPECT_TRUE(f->Command20->Visible());
    EXPECT_FALSE(f->Maskedbox1->Visible());
}

// The sent list shows whether and when the recipient read each message, and its search follows the
// literal rule of the received list. Clicking a row reuses the compose frame, locked against
// sending.
TEST_F(Mensajes, SentListShowsReadStateAndSearches)
{
    addUser(QStringLiteral("JUAN"));
    addUser(QStringLiteral("ANA"));
    addUser(QStringLiteral("CARLOS"));
    // The unread message is the older one, so finding it in row 1 proves that unread goes before
    // date here too.
    const int unread = addMsg(QStringLiteral("JUAN"), QStringLiteral("ANA"), kBase, QStringLiteral("0"), QStringLiteral("PEDIDO_1"));
    const int read = addMsg(QStringLiteral("JUAN"), QStringLiteral("CARLOS"), kBase.addSecs(60), QStringLiteral("1"),
                            QStringLiteral("PEDIDO 21"));
    // addMsg does not store a reading time, so it is set here. The grid must show it as day,
    // month, year and time: 02/03/2024 09:10:11.
    testsupport::exec(QStringLiteral("UPDATE Mensages SET Fecha_Lectura = '2024-03-02 09:10:11' WHERE Cod_Mensage = ?"), {read});

    login(QStringLiteral("JUAN"));
    Central_Mensajes* f = openSent();
    rt::FlexGrid* g = f->MSHFlexGrid2;
    EXPECT_EQ(f->SSTab1->Tab(), 1);
    EXPECT_EQ(g->TextMatrix(0, 1), QStringLiteral("ENVIADO PARA:"));
    ASSERT_EQ(column(g, 5), QStringList({QString::number(unread), QString::number(read)}));
    EXPECT_EQ(g->TextMatrix(1, 3), QStringLiteral("NO LEIDO"));
    EXPECT_EQ(g->TextMatrix(1, 4), QString());
    EXPECT_EQ(g->cellBackColor(1, 0), 0x0000FFu);
    EXPECT_EQ(g->TextMatrix(2, 3), QStringLiteral("LEIDO"));
    EXPECT_EQ(g->TextMatrix(2, 4), QStringLiteral("02/03/2024 09:10:11"));
    EXPECT_EQ(g->cellBackColor(2, 0), 0u);

    rt::fire(f->Command1->Click);
    // As a pattern "_1" would match both subjects, since "21" is also some character followed by a
    // 1. Taken literally it matches PEDIDO_1 alone.
    f->Text1->setText(QStringLiteral("_1"));
    EXPECT_EQ(column(g, 5), QStringList{QString::number(unread)});
    // Typed in small letters and found in the recipient's name, not in the subject.
    f->Text1->setText(QStringLiteral("carlos"));
    EXPECT_EQ(column(g, 5), QStringList{QString::number(read)});

    // A sent message shows read-only in the compose frame.
    g->clickCell(1, 0);
    EXPECT_FALSE(f->Frame7->Visible());
    EXPECT_TRUE(f->Frame9->Visible());
    // The same frame serves for reading and for writing. It sits at 240 for a sent message and at
    // 360 for a new message or an answer.
    EXPECT_EQ(f->Frame9->Top(), 240);
    EXPECT_EQ(f->Combo1->Text(), QStringLiteral("CARLOS"));
    EXPECT_EQ(f->Text11->Text(), QStringLiteral("PEDIDO 21"));
    EXPECT_EQ(f->Text10->Text(), QStringLiteral("texto"));
    EXPECT_EQ(f->Command8->Caption(), QStringLiteral("ENVIADO"));
    // The button changes its caption to ENVIADO and is disabled, so a message already sent cannot
    // be sent again from here.
    EXPECT_FALSE(f->Command8->isEnabled());
    f->Command9->press();
    EXPECT_FALSE(f->Frame9->Visible());
    EXPECT_TRUE(f->Frame7->Visible());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Mensages")), 2) << "nothing is saved";
}

// ---------------------------------------------------------------------------------------
// Viewer and read state

TEST_F(Mensajes, OpenMarkReadAndAnswerLowerTheCountToZero)
{
    addUser(QStringLiteral("JUAN"));
    addUser(QStringLiteral("ANA"));
    const int first = addMsg(QStringLiteral("ANA"), QStringLiteral("JUAN"), kBase.addSecs(60), QStringLiteral("0"),
                             QStringLiteral("PRESUPUESTO"), QStringLiteral("Hola Juan,\nadjunto."));
    const int second = addMsg(QStringLiteral("ANA"), QStringLiteral("JUAN"), kBase, QStringLiteral("0"), QStringLiteral("VIAJE"));

    login(QStringLiteral("JUAN"));
    Central_Mensajes* f = open();
    EXPECT_EQ(label10(), QStringLiteral("2"));
    Menu_Principal* menu = Menu_Principal::get();
    // The main window's timer is armed while there is something unread; one tick gives the button
    // the warning colour.
    ASSERT_TRUE(menu->Timer10->fireIfArmed());
    EXPECT_EQ(menu->Command3->BackColor(), Menu_Principal::kColorAviso) << "the button blinks";

    // Open: the viewer shows the message; opening does not mark it read.
    f->MSHFlexGrid1->clickCell(1, 0);
    EXPECT_FALSE(f->Frame7->Visible());
    ASSERT_TRUE(f->Frame8->Visible());
    EXPECT_EQ(f->Frame8->Left(), 240);
    EXPECT_EQ(f->Label17->Caption(), QString::number(first));
    EXPECT_EQ(f->Text9->Text(), QStringLiteral("ANA"));
    EXPECT_EQ(f->Text12->Text(), QStringLiteral("PRESUPUESTO"));
    EXPECT_EQ(f->Text2->Text(), QStringLiteral("Hola Juan,\nadjunto."));
    EXPECT_EQ(f->Text8->Text(), QStringLiteral("01/03/2024 08:01:00"));
    EXPECT_TRUE(f->Command14->isEnabled());
    EXPECT_TRUE(f->Command7->isEnabled());
    // Both are still unread in the table, although one of them is open on the screen.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Mensages WHERE Estado = '0'")), 2);

    // Mark read: the confirmation, cancel, then OK.
    f->Command7->press();
    EXPECT_TRUE(f->Frame12->Visible());
    // The viewer is disabled while the question is shown, so its buttons cannot be used
    // underneath. Cancelling must enable it again.
    EXPECT_FALSE(f->Frame8->isEnabled());
    f->Command12->press();
    EXPECT_FALSE(f->Frame12->Visible());
    EXPECT_TRUE(f->Frame8->isEnabled());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Mensages WHERE Estado = '0'")), 2);
    f->Command7->press();
    // OK hides the question and the viewer but does not show the list yet. The list comes back
    // when the reload runs, so between the two neither frame is on screen.
    f->Command11->press();
    EXPECT_FALSE(f->Frame12->Visible());
    EXPECT_FALSE(f->Frame8->Visible());
    // The query returns the Estado itself, not a number of rows: 1 is read.
    EXPECT_EQ(count(QStringLiteral("SELECT Estado FROM Mensages WHERE Cod_Mensage = ?"), {first}), 1);
    // Both times come from the server's clock, so a workstation clock that is off does not matter.
    // Five seconds leave room for the time between the update and this query.
    EXPECT_LE(count(QStringLiteral("SELECT ABS(TIMESTAMPDIFF(SECOND, Fecha_Lectura, NOW())) FROM Mensages WHERE Cod_Mensage = ?"),
                    {first}),
              5)
        << "the read time is the server's date and time";
    ASSERT_TRUE(f->Timer8->fireIfArmed());
    EXPECT_TRUE(f->Frame7->Visible());
    EXPECT_EQ(label10(), QStringLiteral("1"));
    EXPECT_EQ(f->MSHFlexGrid1->TextMatrix(1, 5), QString::number(second)) << "the unread one comes first now";

    // An already read message: no answer, no marking.
    f->MSHFlexGrid1->clickCell(2, 0);
    // The marked message is newer, yet it moved to row 2 because the unread one goes first.
    EXPECT_EQ(f->Label17->Caption(), QString::number(first));
    EXPECT_FALSE(f->Command14->isEnabled());
    EXPECT_FALSE(f->Command7->isEnabled());
    f->Command5->press();
    EXPECT_FALSE(f->Frame8->Visible());
    EXPECT_TRUE(f->Frame7->Visible());
    // Closing the viewer empties its fields, so nothing of this message can show with the next
    // one.
    EXPECT_EQ(f->Text9->Text(), QString());

    // Answer: marks read with the full date-time, fills the compose frame.
    f->MSHFlexGrid1->clickCell(1, 0);
    f->Command14->press();
    EXPECT_EQ(count(QStringLiteral("SELECT Estado FROM Mensages WHERE Cod_Mensage = ?"), {second}), 1);
    EXPECT_LE(count(QStringLiteral("SELECT ABS(TIMESTAMPDIFF(SECOND, Fecha_Lectura, NOW())) FROM Mensages WHERE Cod_Mensage = ?"),
                    {second}),
              5)
        << "an answer also stores the full date-time";
    EXPECT_TRUE(f->Frame9->Visible());
    EXPECT_EQ(f->Frame9->Top(), 360);
    EXPECT_EQ(f->Combo1->Text(), QStringLiteral("ANA"));
    // The sender is put in as text and the list is emptied. This name is accepted when sending
    // although the list does not offer it; in a new message a name outside the list is refused.
    EXPECT_EQ(f->Combo1->ListCount(), 0) << "only the sender can receive the answer";
    EXPECT_EQ(f->Text11->Text(), QStringLiteral("VIAJE"));
    EXPECT_EQ(f->Text10->Text(), QString());
    EXPECT_EQ(f->Command8->Caption(), QStringLiteral("ENVIAR"));
    EXPECT_TRUE(f->Command8->isEnabled());
    // Pressing answer already marked the message and armed the reload, so the count drops to 0
    // before the answer is written or sent.
    ASSERT_TRUE(f->Timer8->fireIfArmed());
    EXPECT_EQ(label10(), QStringLiteral("0"));
    // The result of this tick is not checked, because the timer may already be off. What matters
    // is that the button has its normal colour and that a further tick leaves it so.
    menu->Timer10->fireIfArmed();
    EXPECT_EQ(menu->Command3->BackColor(), Menu_Principal::kColorMensajes) << "the blink stops at 0";
    menu->Timer10->fireIfArmed();
    EXPECT_EQ(menu->Command3->BackColor(), Menu_Principal::kColorMensajes);

    f->Text10->setText(QStringLiteral("Listo."));
    f->Command8->press();
    EXPECT_TRUE(f->Frame11->Visible());
    // Closes the notice that the message was sent and arms the reload checked next.
    f->Command6->press();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Mensages WHERE Emisor = 'JUAN' AND Receptor = 'ANA' AND "
                                   "Asunto = 'VIAJE' AND Mensage = 'Listo.'")),
              1);
    ASSERT_TRUE(f->Timer8->fireIfArmed());
    EXPECT_EQ(column(f->MSHFlexGrid1, 4), QStringList({"LEIDO", "LEIDO"}));
    EXPECT_EQ(label10(), QStringLiteral("0"));
}

// The update has to match both the message code and the session's user as recipient. A code that
// belongs to ANA's mail must leave the table as it was.
TEST_F(Mensajes, MarkingReadTouchesOnlyTheSessionUsersMessage)
{
    addUser(QStringLiteral("JUAN"));
    addUser(QStringLiteral("ANA"));
    const int mine = addMsg(QStringLiteral("ANA"), QStringLiteral("JUAN"), kBase, QStringLiteral("0"));
    const int other = addMsg(QStringLiteral("JUAN"), QStringLiteral("ANA"), kBase, QStringLiteral("0"));
    login(QStringLiteral("JUAN"));
    Central_Mensajes* f = open();
    f->MSHFlexGrid1->clickCell(1, 0);
    // The screen takes the code to mark from this label. That is why neither message changes:
    // JUAN's own is no longer the one named, and the other is not addressed to him.
    f->Label17->setCaption(QString::number(other));  // a code that is not addressed to JUAN
    f->Command7->press();
    f->Command11->press();
    EXPECT_EQ(count(QStringLiteral("SELECT Estado FROM Mensages WHERE Cod_Mensage = ?"), {other}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT Estado FROM Mensages WHERE Cod_Mensage = ?"), {mine}), 0);
}

// ---------------------------------------------------------------------------------------
// Composing and sending

TEST_F(Mensajes, NewMessageToOneUser)
{
    addUser(QStringLiteral("JUAN"));
    addUser(QStringLiteral("CARLOS"));
    addUser(QStringLiteral("ANA"));
    addUser(QStringLiteral("BETO"), QStringLiteral("1"));
    login(QStringLiteral("JUAN"));
    Central_Mensajes* f = open();
    f->Command10->press();
    EXPECT_FALSE(f->Frame7->Visible());
    ASSERT_TRUE(f->Frame9->Visible());
    EXPECT_EQ(f->Frame9->Top(), 360);
    EXPECT_EQ(f->Combo1->Text(), QStringLiteral("SELECCIONE"));
    QStringList list;
    for (int i = 0; i < f->Combo1->ListCount(); ++i) list << f->Combo1->List(i);
    // Users come in alphabetical order although they were inserted as JUAN, CARLOS, ANA, with
    // GRUPO ahead of them. BETO is disabled and is left out.
    EXPECT_EQ(list, QStringList({"GRUPO", "ANA", "CARLOS", "JUAN"})) << "enabled users, the own name included";
    // The recipient field takes the full width while no group is being chosen. With GRUPO it
    // shrinks to 1575 to make room for Combo2.
    EXPECT_EQ(f->Combo1->Width(), 2415);
    EXPECT_FALSE(f->Combo2->Visible());

    // Typed keys never reach the recipient field.
    QTest::keyClicks(f->Combo1, QStringLiteral("XYZ"));
    EXPECT_EQ(f->Combo1->Text(), QStringLiteral("SELECCIONE"));

    choose(f->Combo1, QStringLiteral("CARLOS"));
    f->Text11->setText(QStringLiteral("cotizacion"));
    // The subject is turned to capitals as it is typed. The text is not: the stored one must equal
    // the typed one, with its accents and line break.
    EXPECT_EQ(f->Text11->Text(), QStringLiteral("COTIZACION"));
    const QString body = QStringLiteral("Buen día Carlos,\nLa cotización está lista.");
    f->Text10->setText(body);
    f->Command8->press();
    EXPECT_TRUE(f->Frame11->Visible());
    EXPECT_EQ(f->Frame11->Left(), 3960);
    // Disabled under the notice, so a second press cannot send the same message twice.
    EXPECT_FALSE(f->Frame9->isEnabled());

    QSqlQuery q(testsupport::db());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT Emisor, Receptor, Mensage, Estado, Asunto, "
                                      "ABS(TIMESTAMPDIFF(SECOND, Fecha_Envio, NOW())), Fecha_Lectura FROM Mensages")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("JUAN"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("CARLOS"));
    EXPECT_EQ(q.value(2).toString(), body);
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("0"));
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("COTIZACION"));
    EXPECT_LE(q.value(5).toInt(), 5);
    // A new message has no reading time, which goes with its Estado of 0.
    EXPECT_TRUE(q.value(6).isNull());
    EXPECT_FALSE(q.next());

    f->Command6->press();
    EXPECT_FALSE(f->Frame11->Visible());
    EXPECT_FALSE(f->Frame9->Visible());
    EXPECT_TRUE(f->Frame9->isEnabled());
    EXPECT_TRUE(f->Frame7->Visible());
    EXPECT_EQ(f->Combo1->Text(), QStringLiteral("SELECCIONE"));
    EXPECT_EQ(f->Text10->Text(), QString());
    // Closing the notice clears the recipient and the text, while the subject stays in its field.
    EXPECT_EQ(f->Text11->Text(), QStringLiteral("COTIZACION"));
    // The reload is armed, so a message sent to oneself would appear without any further action.
    EXPECT_TRUE(f->Timer8->fireIfArmed());
}

// Each case breaks one condition and must end in one message box, no stored row and the fields as
// they were. An empty subject is refused with the same message as an empty text.
TEST_F(Mensajes, RefusedSendsStoreNothing)
{
    const int juan = addUser(QStringLiteral("JUAN"));
    addUser(QStringLiteral("CARLOS"));
    // A FINANCIERO employee whose user is disabled: the group has no member.
    addUser(QStringLiteral("FINA"), QStringLiteral("1"), addEmployee(QStringLiteral("FINA"), Flags{.financiero = "1"}));
    // The sender alone in TORRES.
    grant(juan, 181);
    const char* kDest = "POR FAVOR INFORME DESTINATARIO";
    const char* kMsg = "POR FAVOR DIGITE ALGUN MENSAGE";
    // One character more than the 255 the subject may have. The string is declared before the
    // table because a case keeps a pointer into it.
    const std::string asuntoLargo(256, 'A');
    // The recipient cases cover nothing chosen, GRUPO without a group, a group whose one user is
    // disabled, a group whose one member is the sender, and names the list does not offer.
    // CARLOSJUAN joins two names that do exist.
    const struct {
        const char* to;     // nullptr: nothing chosen
        const char* group;  // with "GRUPO"; nullptr: no group chosen
        const char* subject;
        const char* text;
        const char* box;
    } cases[] = {
        {nullptr, nullptr, "A", "B", kDest},
        {"CARLOS", nullptr, "A", "", kMsg},
        {"CARLOS", nullptr, "", "B", kMsg},
        {"CARLOS", nullptr, "", "", kMsg},
        {"GRUPO", nullptr, "A", "B", kDest},
        {"GRUPO", "FINANCIERO", "A", "B", kDest},
        {"GRUPO", "TORRES", "A", "B", kDest},
        // A name the list does not offer is no recipient.
        {"PEDRO", nullptr, "A", "B", kDest},
        {"CARLOSJUAN", nullptr, "A", "B", kDest},
        // A subject longer than its column is told, not cut.
        {"CARLOS", nullptr, asuntoLargo.c_str(), "B", "EL CAMPO ASUNTO ES DEMASIADO LARGO (MAXIMO 255 CARACTERES)"},
    };
    login(QStringLiteral("JUAN"));
    Central_Mensajes* f = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.to ? c.to : "-") + "/" + (c.group ? c.group : "-") + "/" + c.subject + "/" + c.text);
        f->Command10->press();
        // A name missing from the list cannot be chosen, and choose() would fail on it, so it is
        // put in as text.
        if (c.to && f->Combo1->findText(QString::fromLatin1(c.to)) < 0)
            f->Combo1->setText(QString::fromLatin1(c.to));
        else if (c.to)
            choose(f->Combo1, QString::fromLatin1(c.to));
        if (c.group) choose(f->Combo2, QString::fromLatin1(c.group));
        f->Text11->setText(QString::fromLatin1(c.subject));
        f->Text10->setText(QString::fromLatin1(c.text));
        // Announced before the press, because the box appears while the press is being handled.
        Boxes::expect(QString::fromLatin1(c.box));
        f->Command8->press();
        EXPECT_EQ(Boxes::pending(), 0);
        EXPECT_FALSE(f->Frame11->Visible()) << "\"MENSAGE ENVIADA\" only when rows were stored";
        EXPECT_TRUE(f->Frame9->isEnabled());
        EXPECT_EQ(f->Text10->Text(), QString::fromLatin1(c.text)) << "the fields keep their text";
        // Cancels, so the next case starts again from Command10 and not from these fields.
        f->Command9->press();
    }
    // One box per case and no more: a refusal must not report twice.
    EXPECT_EQ(Boxes::seen().size(), int(std::size(cases)));
    EXPECT_EQ(Boxes::seen().first().title, rt::appTitle());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Mensages")), 0);
}

// The groups offered depend on how GRUPO got into the field. Chosen from the list it gives all
// six; set as text it gives three. Either way the group starts empty, so the user has to pick one.
TEST_F(Mensajes, GroupChoiceShowsTheSixGroups)
{
    addUser(QStringLiteral("JUAN"));
    login(QStringLiteral("JUAN"));
    Central_Mensajes* f = open();
    f->Command10->press();
    choose(f->Combo1, QStringLiteral("GRUPO"));
    EXPECT_EQ(f->Combo1->Width(), 1575);
    EXPECT_TRUE(f->Combo2->Visible());
    QStringList groups;
    for (int i = 0; i < f->Combo2->ListCount(); ++i) groups << f->Combo2->List(i);
    EXPECT_EQ(groups, QStringList({"NOC", "TORRES", "COMERCIAL", "FINANCIERO", "GERENCIA", "GENERAL"}));
    EXPECT_EQ(f->Combo2->Text(), QString()) << "no group chosen";
    // Choosing a user again hides the group list and gives the field its full width back.
    choose(f->Combo1, QStringLiteral("JUAN"));
    EXPECT_EQ(f->Combo1->Width(), 2415);
    EXPECT_FALSE(f->Combo2->Visible());

    // "GRUPO" put in by the screen, not chosen from the list: the short list of groups.
    f->Combo1->setText(QStringLiteral("GRUPO"));
    EXPECT_EQ(f->Combo1->Width(), 1575);
    ASSERT_TRUE(f->Combo2->Visible());
    groups.clear();
    for (int i = 0; i < f->Combo2->ListCount(); ++i) groups << f->Combo2->List(i);
    EXPECT_EQ(groups, QStringList({"NOC", "FINANCIERO", "GENERAL"}));
    EXPECT_EQ(f->Combo2->Text(), QString());
    f->Combo1->setText(QStringLiteral("SELECCIONE"));
    EXPECT_FALSE(f->Combo2->Visible());
    EXPECT_EQ(f->Combo1->Width(), 2415);
}

// GENERAL writes one row for each enabled user who has an employee, apart from the sender. Of 30
// such users the sender drops out, which leaves 29; the disabled user and the one without an
// employee get none.
TEST_F(Mensajes, GeneralReachesEveryEnabledUserWithAnEmployeeButTheSender)
{
    QStringList expected;
    for (int i = 0; i < 30; ++i) {
        // The number is padded to two digits, USER00 to USER29, so the order in which the expected
        // names are added is also the order by name that the query below returns.
        const QString name = QStringLiteral("USER%1").arg(i, 2, 10, QLatin1Char('0'));
        addUser(name, QStringLiteral("0"), addEmployee(name));
        if (name != QLatin1String("USER07")) expected << name;
    }
    addUser(QStringLiteral("DESHAB"), QStringLiteral("1"), addEmployee(QStringLiteral("DESHAB")));
    addUser(QStringLiteral("SINFUNC"));  // no employee: in no group but TORRES
    login(QStringLiteral("USER07"));
    Central_Mensajes* f = open();
    f->Command10->press();
    choose(f->Combo1, QStringLiteral("GRUPO"));
    choose(f->Combo2, QStringLiteral("GENERAL"));
    f->Text11->setText(QStringLiteral("AVISO"));
    f->Text10->setText(QStringLiteral("Mañana no hay reunión."));
    f->Command8->press();
    EXPECT_TRUE(f->Frame11->Visible());

    QStringList got;
    QSqlQuery q(testsupport::db());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT Receptor FROM Mensages ORDER BY Receptor")));
    while (q.next()) got << q.value(0).toString();
    EXPECT_EQ(got, expected);
    // The time is taken once for the whole send and not per row; otherwise a slow send could
    // spread over several seconds.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT Fecha_Envio) FROM Mensages")), 1) << "one sending time";
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Mensages WHERE Emisor = 'USER07' AND Asunto = 'AVISO' AND Estado = '0'")), 29);
}

// Checks the membership rule of each group against users who differ in one condition at a time,
// first by calling miembrosGrupo directly and then by sending to TORRES from the screen.
TEST_F(Mensajes, GroupMembersByFlagsAndByCode181)
{
    // name, enabled, employee flags (nullptr: no employee), code 181 grants, scope
    struct U {
        const char* name;
        const char* estado;
        const Flags* flags;
        int grants181;
        const char* scope;
    };
    // The table below keeps pointers to these, so they have to be named variables that live as
    // long as it does.
    const Flags noc{.noc = "1"};
    const Flags nocOff{.noc = "1", .habilitado = "0"};
    const Flags com{.comercial = "1"};
    const Flags fin{.financiero = "1"};
    const Flags ger{.gerencia = "1"};
    const Flags plain{};
    const U users[] = {
        {"JEFE", "0", &plain, 1, "QUELMA"},      // the sender
        {"NOC1", "0", &noc, 0, "QUELMA"},
        {"NOCDESH", "1", &noc, 0, "QUELMA"},     // disabled user, employee in NOC: still reached
        {"NOCOFF", "0", &nocOff, 0, "QUELMA"},   // employee not enabled
        {"TORRE2", "0", &plain, 2, "QUELMA"},    // code 181 granted twice: one message
        {"TORRESF", "0", nullptr, 1, "QUELMA"},  // no employee: TORRES only
        {"TORREOFF", "1", nullptr, 1, "QUELMA"}, // disabled
        {"ADMIN", "0", &plain, 0, "TODOS"},      // "TODOS" is no membership
        {"VENTAS", "0", &com, 0, "QUELMA"},
        {"VENTOFF", "1", &com, 0, "QUELMA"},
        {"CAJA", "0", &fin, 0, "QUELMA"},
        {"GERENTE", "0", &ger, 0, "QUELMA"},
    };
    for (const U& u : users) {
        // Without flags no employee is created and the user gets the code 0.
        const int emp = u.flags ? addEmployee(QString::fromLatin1(u.name), *u.flags) : 0;
        const int cod = addUser(QString::fromLatin1(u.name), QString::fromLatin1(u.estado), emp, QString::fromLatin1(u.scope));
        for (int i = 0; i < u.grants181; ++i) grant(cod, 181);
    }
    // NOC goes by the employee: NOCDESH is reached though his user is disabled, NOCOFF is not.
    // GENERAL goes by the user: NOCOFF is in, NOCDESH is out, and TORRESF is out for lack of an
    // employee. An unknown group has no members. The names are in sorted order because the result
    // is sorted before comparing.
    const struct {
        const char* group;
        QStringList members;
    } cases[] = {
        {"NOC", {"NOC1", "NOCDESH"}},
        {"TORRES", {"TORRE2", "TORRESF"}},
        {"COMERCIAL", {"VENTAS"}},
        {"FINANCIERO", {"CAJA"}},
        {"GERENCIA", {"GERENTE"}},
        {"GENERAL", {"ADMIN", "CAJA", "GERENTE", "NOC1", "NOCOFF", "TORRE2", "VENTAS"}},
        {"OTRO", {}},
    };
    login(QStringLiteral("JEFE"));
    for (const auto& c : cases) {
        // The second argument is the sender to leave out. JEFE holds code 181 and would otherwise
        // be in TORRES, and with his employee in GENERAL too.
        QStringList got = Central_Mensajes::miembrosGrupo(QString::fromLatin1(c.group), QStringLiteral("JEFE"));
        got.sort();
        EXPECT_EQ(got, c.members) << c.group;
    }

    // TORRES through the screen: one row each, none to the sender.
    Central_Mensajes* f = open();
    f->Command10->press();
    choose(f->Combo1, QStringLiteral("GRUPO"));
    choose(f->Combo2, QStringLiteral("TORRES"));
    f->Text11->setText(QStringLiteral("TORRE 5"));
    f->Text10->setText(QStringLiteral("Corte programado."));
    f->Command8->press();
    EXPECT_TRUE(f->Frame11->Visible());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Mensages WHERE Receptor = 'TORRE2'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Mensages WHERE Receptor = 'TORRESF'")), 1);
    // The total rules out any further row, for the sender or for the disabled TORREOFF.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Mensages")), 2);
}

// A group send is one transaction. The insert for ZMALO is made to fail, and the rows written
// before it must go as well; if they stayed, sending again would give those users the message
// twice.
TEST_F(Mensajes, GroupSendIsAllOrNothing)
{
    // U000 to U149 and ZMALO are 151 users with an employee. U000 is the sender, so a complete
    // send writes 150 rows.
    for (int i = 0; i < 150; ++i) {
        const QString name = QStringLiteral("U%1").arg(i, 3, 10, QLatin1Char('0'));
        addUser(name, QStringLiteral("0"), addEmployee(name));
    }
    addUser(QStringLiteral("ZMALO"), QStringLiteral("0"), addEmployee(QStringLiteral("ZMALO")));
    // The row of the last member fails after many rows were written.
    testsupport::exec(QStringLiteral("CREATE TRIGGER mensages_falla BEFORE INSERT ON Mensages FOR EACH ROW "
                                     "IF NEW.Receptor = 'ZMALO' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'falla'; END IF"));
    login(QStringLiteral("U000"));
    Central_Mensajes* f = open();
    f->Command10->press();
    choose(f->Combo1, QStringLiteral("GRUPO"));
    choose(f->Combo2, QStringLiteral("GENERAL"));
    f->Text11->setText(QStringLiteral("A"));
    f->Text10->setText(QStringLiteral("B"));
    Boxes::expect(QString());  // the database error
    f->Command8->press();
    // The trigger belongs to the table and would outlast emptying it, so it is dropped as soon as
    // the failed send is over.
    testsupport::exec(QStringLiteral("DROP TRIGGER mensages_falla"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Mensages")), 0) << "no row of a failed send stays";
    EXPECT_FALSE(f->Frame11->Visible());
    // The frame is usable again and keeps its fields, so the second attempt needs nothing but
    // another press.
    EXPECT_TRUE(f->Frame9->isEnabled());

    // Sent again once the failure is gone: 150 rows, one time.
    f->Command8->press();
    EXPECT_TRUE(f->Frame11->Visible());
    // Exactly one row per member: nothing of the first attempt is mixed in.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Mensages")), 150);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT Fecha_Envio) FROM Mensages")), 1);
}

// ---------------------------------------------------------------------------------------
// A message goes to the name its users hold when it is written

namespace {
// Gives each stored message as one string, in the order written, e.g. "JUAN>PEDRO:AVISO". The
// comparison is then made on the strings and not by the database, so PEÑA and PENA count as
// different names.
QStringList storedMessages()
{
    QStringList out;
    QSqlQuery q(testsupport::db());
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT CONCAT(Emisor, '>', Receptor, ':', Asunto) FROM Mensages ORDER BY Cod_Mensage")));
    while (q.next()) out << q.value(0).toString();
    return out;
}
}  // namespace

// The recipient list was read before another station renamed or deleted PENA.
TEST_F(Mensajes, ARecipientRenamedOrDeletedAfterTheListWasReadGetsTheMessageUnderHisNameOrNone)
{
    // Each change runs after PENA was chosen and before the send. The recipient has to be followed
    // by his user code, since the name on the screen is no longer in the table in any of the
    // cases.
    const struct {
        const char* name;
        const char* change;   // bound: PENA's code
        const char* stored;   // the row stored; nullptr: none
        const char* box;      // nullptr: "MENSAGE ENVIADA"
        const char* reader;   // who then finds it in his received list
    } cases[] = {
        {"renamed", "UPDATE Usuarios SET Usuario = 'PEDRO' WHERE Cod_Usuario = ?", "JUAN>PEDRO:AVISO", nullptr, "PEDRO"},
        {"accent", "UPDATE Usuarios SET Usuario = 'PEÑA' WHERE Cod_Usuario = ?", "JUAN>PEÑA:AVISO", nullptr, "PEÑA"},
        {"deleted", "DELETE FROM Usuarios WHERE Cod_Usuario = ?", nullptr, "EL DESTINATARIO YA NO EXISTE", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once per test, not once per case, so each round clears the program and the
        // tables itself.
        testsupport::resetProgram();
        testsupport::truncate({QStringLiteral("Mensages"), QStringLiteral("Usuarios")});
        addUser(QStringLiteral("JUAN"));
        const int pena = addUser(QStringLiteral("PENA"));
        login(QStringLiteral("JUAN"));
        Central_Mensajes* f = open();
        f->Command10->press();
        choose(f->Combo1, QStringLiteral("PENA"));
        f->Text11->setText(QStringLiteral("AVISO"));
        f->Text10->setText(QStringLiteral("texto"));
        // The screen still shows PENA at this point; just the table has changed.
        testsupport::exec(QString::fromUtf8(c.change), {pena});
        if (c.box) Boxes::expect(QString::fromUtf8(c.box));
        f->Command8->press();
        EXPECT_EQ(Boxes::pending(), 0);
        EXPECT_EQ(f->Frame11->Visible(), c.box == nullptr);
        EXPECT_EQ(storedMessages(), c.stored ? QStringList{QString::fromUtf8(c.stored)} : QStringList{});
        // The binary collation makes the comparison exact. One that ignores accents would count a
        // row for PEÑA as one for PENA.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Mensages WHERE Receptor = 'PENA' COLLATE utf8mb4_bin")), 0)
            << "nothing under the name he left";
        if (!c.reader) continue;
        // A new session under the new name, to check that the message really arrives in the list
        // its owner opens. The deleted user has nobody to check for.
        testsupport::resetProgram();
        login(QString::fromUtf8(c.reader));
        f = open();
        EXPECT_EQ(column(f->MSHFlexGrid1, 2), QStringList{QStringLiteral("JUAN")});
        EXPECT_EQ(column(f->MSHFlexGrid1, 3), QStringList{QStringLiteral("AVISO")});
        EXPECT_EQ(label10(), QStringLiteral("1"));
    }
}

// JUAN's own session was opened before his name was changed: what it sends under the
// name he left would reach no list. A change of the accents only is still his name.
TEST_F(Mensajes, ASessionWhoseUserWasRenamedSendsOnlyUnderTheNameHeStillHolds)
{
    // In the accent case the session still says JUAN but the stored sender is JUÁN, so the name is
    // taken from the table. The last case updates the row without touching the name and shows that
    // the change of a row alone refuses nothing.
    const struct {
        const char* name;
        const char* change;  // bound: JUAN's code
        const char* stored;  // nullptr: refused
    } cases[] = {
        {"renamed", "UPDATE Usuarios SET Usuario = 'JUANCHO' WHERE Cod_Usuario = ?", nullptr},
        {"deleted", "DELETE FROM Usuarios WHERE Cod_Usuario = ?", nullptr},
        {"accent", "UPDATE Usuarios SET Usuario = 'JUÁN' WHERE Cod_Usuario = ?", "JUÁN>ANA:AVISO"},
        {"unchanged", "UPDATE Usuarios SET Estado = '0' WHERE Cod_Usuario = ?", "JUAN>ANA:AVISO"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::resetProgram();
        testsupport::truncate({QStringLiteral("Mensages"), QStringLiteral("Usuarios")});
        const int juan = addUser(QStringLiteral("JUAN"));
        addUser(QStringLiteral("ANA"));
        login(QStringLiteral("JUAN"));
        Central_Mensajes* f = open();
        f->Command10->press();
        choose(f->Combo1, QStringLiteral("ANA"));
        f->Text11->setText(QStringLiteral("AVISO"));
        f->Text10->setText(QStringLiteral("texto"));
        testsupport::exec(QString::fromUtf8(c.change), {juan});
        if (!c.stored) Boxes::expect(QStringLiteral("SU USUARIO FUE MODIFICADO, POR FAVOR INGRESE NUEVAMENTE AL SISTEMA"));
        f->Command8->press();
        EXPECT_EQ(Boxes::pending(), 0);
        EXPECT_EQ(f->Frame11->Visible(), c.stored != nullptr);
        // Opposite of the notice: after a refusal the compose frame stays usable, after a send it
        // is disabled under the notice.
        EXPECT_EQ(f->Frame9->isEnabled(), c.stored == nullptr);
        EXPECT_EQ(storedMessages(), c.stored ? QStringList{QString::fromUtf8(c.stored)} : QStringList{});
    }
}

// Another station renames a recipient while the send waits to run again (a deadlock): the
// run again reads the recipients anew, for one user and for a group.
TEST_F(Mensajes, ASendRunAgainAfterADeadlockWritesUnderTheRenamedRecipientsName)
{
    for (const bool grupo : {false, true}) {
        SCOPED_TRACE(grupo ? "group" : "one user");
        testsupport::resetProgram();
        testsupport::truncate({QStringLiteral("Mensages"), QStringLiteral("Usuarios"), QStringLiteral("Funcionarios")});
        // GENERAL needs an employee for each member, so both users get one. JUAN is the sender,
        // which leaves PENA as the one recipient in both rounds.
        addUser(QStringLiteral("JUAN"), QStringLiteral("0"), addEmployee(QStringLiteral("JUAN")));
        const int pena = addUser(QStringLiteral("PENA"), QStringLiteral("0"), addEmployee(QStringLiteral("PENA")));
        login(QStringLiteral("JUAN"));
        Central_Mensajes* f = open();
        f->Command10->press();
        choose(f->Combo1, grupo ? QStringLiteral("GRUPO") : QStringLiteral("PENA"));
        if (grupo) choose(f->Combo2, QStringLiteral("GENERAL"));
        f->Text11->setText(QStringLiteral("AVISO"));
        f->Text10->setText(QStringLiteral("texto"));
        // Runs between the failed attempt and the next one, in the place of the other station. A
        // send that kept the names read in its first attempt would write PENA.
        rt::db::failpoint::setMeanwhile(
            [pena] { testsupport::exec(QStringLiteral("UPDATE Usuarios SET Usuario = 'PEDRO' WHERE Cod_Usuario = ?"), {pena}); });
        rt::db::failpoint::arm(rt::db::failpoint::Mode::Deadlock, 0);
        f->Command8->press();
        // If the failpoint had not fired, the message would have gone out at the first attempt and
        // the checks below would say nothing about the second.
        const bool fired = rt::db::failpoint::fired();
        rt::db::failpoint::disarm();
        // The failpoint and its action are global, so both are cleared before the next round
        // writes to the database.
        rt::db::failpoint::setMeanwhile({});
        EXPECT_TRUE(fired);
        EXPECT_TRUE(f->Frame11->Visible());
        // One row, under the new name: the attempt that hit the deadlock left nothing behind.
        EXPECT_EQ(storedMessages(), QStringList{QStringLiteral("JUAN>PEDRO:AVISO")});
    }
}

// One stored row is found from both sides, since JUAN is its sender and its recipient. It also
// counts as unread for him.
TEST_F(Mensajes, MessageToOneselfShowsInBothLists)
{
    addUser(QStringLiteral("JUAN"));
    login(QStringLiteral("JUAN"));
    Central_Mensajes* f = open();
    f->Command10->press();
    choose(f->Combo1, QStringLiteral("JUAN"));
    f->Text11->setText(QStringLiteral("NOTA"));
    f->Text10->setText(QStringLiteral("recordar"));
    f->Command8->press();
    // Closing the notice is what arms the reload fired next.
    f->Command6->press();
    ASSERT_TRUE(f->Timer8->fireIfArmed());
    EXPECT_EQ(column(f->MSHFlexGrid1, 3), QStringList{QStringLiteral("NOTA")});
    EXPECT_EQ(label10(), QStringLiteral("1"));
    f->SSTab1->setTab(1);
    ASSERT_TRUE(f->Timer9->fireIfArmed());
    EXPECT_EQ(column(f->MSHFlexGrid2, 2), QStringList{QStringLiteral("NOTA")});
}

// Enter walks through the fields in the order they are filled in: recipient, group if there is
// one, subject, text.
TEST_F(Mensajes, KeysInTheRecipientFieldsMoveOnWithEnter)
{
    addUser(QStringLiteral("JUAN"));
    login(QStringLiteral("JUAN"));
    Central_Mensajes* f = open();
    f->Show();
    // Qt reports a focus widget only for the active window, so the form is shown and activated
    // before the focus is checked.
    QApplication::setActiveWindow(f);
    f->Command10->press();
    choose(f->Combo1, QStringLiteral("JUAN"));
    f->Combo1->setFocus();
    QTest::keyClick(f->Combo1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(f->Text11));
    QTest::keyClick(f->Text11, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(f->Text10));

    choose(f->Combo1, QStringLiteral("GRUPO"));
    f->Combo1->setFocus();
    QTest::keyClick(f->Combo1, Qt::Key_Return);
    // While the group field is visible Enter goes there first; with a single user it went straight
    // to the subject.
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(f->Combo2));
    QTest::keyClicks(f->Combo2, QStringLiteral("G"));
    EXPECT_EQ(f->Combo2->Text(), QString()) << "typed keys choose nothing";
    // Enter moves on even though no group has been chosen; the missing group is reported when
    // sending.
    QTest::keyClick(f->Combo2, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(f->Text11));
}

// The frame in front at the centre of `front`, as the user sees and clicks it.
bool inFront(QWidget* form, QWidget* front)
{
    // childAt returns the innermost widget on top at that point, which may be a field inside the
    // frame, so the loop climbs through its parents until it meets `front`. A frame that is
    // visible but covered by another is not found this way.
    const QPoint centre = front->mapTo(form, front->rect().center());
    for (QWidget* w = form->childAt(centre); w; w = w->parentWidget())
        if (w == front) return true;
    return false;
}

// Writes a PNG into the screenshots folder under MARVO_BUILD_DIR, or under the current folder when
// the variable is not set. No check depends on the picture, and the result of saving is not looked
// at.
void saveShot(QWidget* w, const QString& name)
{
    QString dir = qEnvironmentVariable("MARVO_BUILD_DIR");
    if (dir.isEmpty()) dir = QDir::currentPath();
    dir += QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    w->grab().save(dir + QLatin1Char('/') + name, "PNG");
}

// Several frames share the same area and can be visible together, so Visible() alone does not say
// what the user sees. This test checks the stacking: the question over the viewer, and the compose
// frame over the list.
TEST_F(Mensajes, ConfirmationFramesCoverTheViewerAndTheComposeFrame)
{
    addUser(QStringLiteral("JUAN"));
    addUser(QStringLiteral("ANA"));
    addMsg(QStringLiteral("ANA"), QStringLiteral("JUAN"), kBase, QStringLiteral("0"), QStringLiteral("PRESUPUESTO"),
           QStringLiteral("Hola Juan,\nadjunto el presupuesto."));
    login(QStringLiteral("JUAN"));
    Central_Mensajes* f = open();
    f->Show();
    EXPECT_EQ(f->size(), QSize(rt::px(12660), rt::px(8130)));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("MARVO - MENSAJES"));
    saveShot(f, QStringLiteral("Central_Mensajes.png"));

    f->MSHFlexGrid1->clickCell(1, 0);
    ASSERT_TRUE(f->Frame8->Visible());
    EXPECT_TRUE(inFront(f, f->Frame8));
    f->Command7->press();
    EXPECT_TRUE(inFront(f, f->Frame12)) << "the question covers the viewer";
    EXPECT_EQ(f->Frame12->Left(), 3360);
    EXPECT_EQ(f->Frame12->Top(), 2760);
    saveShot(f, QStringLiteral("Central_Mensajes_leida.png"));
    f->Command12->press();

    // A reply: the compose frame covers the list that the reload shows again behind it,
    // and none of the list's buttons can be reached.
    f->Command14->press();
    // The reload armed by the answer shows the list frame again while the compose frame is open.
    // From here on both are visible and just the stacking keeps the list out of reach.
    ASSERT_TRUE(f->Timer8->fireIfArmed());
    ASSERT_TRUE(f->Frame7->Visible());
    ASSERT_TRUE(f->Frame9->Visible());
    for (QWidget* b : {static_cast<QWidget*>(f->Command10), static_cast<QWidget*>(f->Command4)}) {
        const QRect r(b->mapTo(f, QPoint(0, 0)), b->size());
        // Two opposite corners and the centre, so a button that sticks out at one side of the
        // compose frame is noticed.
        for (const QPoint& p : {r.topLeft(), r.center(), r.bottomRight()}) {
            bool covered = false;
            for (QWidget* w = f->childAt(p); w; w = w->parentWidget()) covered = covered || w == f->Frame9;
            EXPECT_TRUE(covered) << b->objectName().toStdString();
        }
    }
    f->Command9->press();

    f->Command10->press();
    choose(f->Combo1, QStringLiteral("GRUPO"));
    choose(f->Combo2, QStringLiteral("GENERAL"));
    f->Text11->setText(QStringLiteral("AVISO"));
    f->Text10->setText(QStringLiteral("Texto"));
    saveShot(f, QStringLiteral("Central_Mensajes_nuevo.png"));
    f->Command9->press();
}

// While the message table cannot be read: every statement on it fails.
struct TableGone {
    // The table is away exactly as long as the object lives. The destructor puts it back at the
    // end of the block, also when an ASSERT leaves the test early. Two objects must not overlap,
    // because the second rename would not find the table.
    TableGone() { testsupport::exec(QStringLiteral("RENAME TABLE Mensages TO Mensages_fuera")); }
    ~TableGone() { testsupport::exec(QStringLiteral("RENAME TABLE Mensages_fuera TO Mensages")); }
};

// When a read fails, the user gets one message box and still has a list to work with. The three
// places are opening a received message, opening a sent one, and the reload after marking as read.
TEST_F(Mensajes, AFailedReadReportsAndLeavesTheListsInFront)
{
    addUser(QStringLiteral("JUAN"));
    addUser(QStringLiteral("ANA"));
    addMsg(QStringLiteral("ANA"), QStringLiteral("JUAN"), kBase, QStringLiteral("0"));
    addMsg(QStringLiteral("JUAN"), QStringLiteral("ANA"), kBase, QStringLiteral("0"));
    login(QStringLiteral("JUAN"));
    Central_Mensajes* f = open();

    // Opening a received message, then a sent one, while the table is unreadable.
    {
        TableGone gone;
        Boxes::expect(QString());
        f->MSHFlexGrid1->clickCell(1, 0);
    }
    // The viewer comes up only with a message to show; here the list stays in front.
    EXPECT_TRUE(f->Frame7->Visible());
    EXPECT_FALSE(f->Frame8->Visible());
    f->SSTab1->setTab(1);
    ASSERT_TRUE(f->Timer9->fireIfArmed());
    {
        TableGone gone;
        Boxes::expect(QString());
        f->MSHFlexGrid2->clickCell(1, 0);
    }
    EXPECT_TRUE(f->Frame7->Visible());
    EXPECT_FALSE(f->Frame9->Visible());

    // Marked read, then the reload fails: the lists come back, not an empty window.
    f->SSTab1->setTab(0);
    ASSERT_TRUE(f->Timer8->fireIfArmed());
    f->MSHFlexGrid1->clickCell(1, 0);
    f->Command7->press();
    f->Command11->press();
    // The riskiest moment: the viewer is closed and the list is not back yet. If the failing
    // reload did not show the list, the window would stay empty.
    EXPECT_FALSE(f->Frame7->Visible());
    {
        TableGone gone;
        Boxes::expect(QString());
        ASSERT_TRUE(f->Timer8->fireIfArmed());
    }
    EXPECT_TRUE(f->Frame7->Visible());
    // The form itself is not shown in this test. isVisibleTo tells whether the grid would be
    // visible if it were, where isVisible would answer false.
    EXPECT_TRUE(f->MSHFlexGrid1->isVisibleTo(f));
    // One box for each of the three failed reads, so no failure is reported twice.
    EXPECT_EQ(Boxes::seen().size(), 3);
}

TEST_F(Mensajes, VolverUnloadsTheScreen)
{
    addUser(QStringLiteral("JUAN"));
    login(QStringLiteral("JUAN"));
    Central_Mensajes* f = open();
    f->Command4->press();
    EXPECT_FALSE(Central_Mensajes::isLoaded());
    // The form is fetched anew because the old pointer belongs to the instance that was unloaded.
    // get() loads another one.
    f = Central_Mensajes::get();
    EXPECT_TRUE(f->Timer8->Interval() > 0) << "a fresh load arms the list again";
}

}  // namespace
