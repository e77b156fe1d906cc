// The human-resources screen: the settlement receipt the employee signs. IMPRIMIR prints
// the items marked in the account, RE-IMPRIMIR the settlement shown in the payment
// detail; a settlement already saved can also be printed from its stored lines. All go
// to the default printer without a dialog.
#include "hr/RRHH.h"

#include "print/PrintedPage.h"
#include "runtime/Db.h"
#include "runtime/Formats.h"
#include "runtime/MsgBox.h"
#include "runtime/Printer.h"
#include "session/Comandos_Consultas.h"
#include "session/Login.h"
#include "session/Session.h"
#include "session/WordNumber.h"

#include <QSqlQuery>

using namespace rt;
using Comandos_Consultas::MYCONEX;

namespace {

const QString kMarca = QStringLiteral("X");

// One receipt: who signs, the detail lines (titles first) and the amount as shown.
struct Recibo {
    bool reimpresion = false;
    QString nombre;
    QString ci;
    QList<QStringList> filas;  // FECHA, DESCRIPCION, OBSERVACION, CREDITO, DEBITO, PAGO, SALDO
    QString monto;             // the amount caption, with its thousands points
    Decimal acreditado;        // sum of CREDITO of the printed items
};

QString g0(const Decimal& v) { return Format(v, QStringLiteral("#,##0")); }

// One item line of IMPRIMIR from the item's open amounts and the amount settled: PAGO is
// negative for a debit item; SALDO is what stays owed (to the employee, or by him).
QStringList lineaItem(const QString& fecha, const QString& desc, const QString& obs, const Decimal& credito,
                      const Decimal& debito, const QString& debitoTexto, const Decimal& valor)
{
    const Decimal pago = debitoTexto != QLatin1String("0") ? -valor : valor;
    const Decimal saldo = !credito.isZero() ? credito - pago : -(debito + pago);
    return {fecha, desc, obs, g0(credito), g0(debito), g0(pago), g0(saldo)};
}

void imprimir(const Recibo& r)
{
    const session::Session& s = session::Session::current();
    Comandos_Consultas::Hora_Servidor();
    const QDateTime emitido = Comandos_Consultas::FECHA_SERVIDOR;
    const bool re = r.reimpresion;
    const QString regla(re ? 240 : 228, QLatin1Char('-'));
    const QString firma(36, QLatin1Char('_'));

    Printer& p = Printer::get();
    if (!p.BeginDoc()) {
        // No printer at all, a print system that does not answer, or the printer choice
        // cancelled: nothing is printed, and the station says which.
        const QString why = p.lastError();
        if (why.isEmpty()) MsgBox(QStringLiteral("LA IMPRESION SE CANCELO"), vbOKOnly);
        else if (why == QLatin1String("NO HAY IMPRESORA INSTALADA")) MsgBox(why, vbOKOnly);
        else MsgBox(QStringLiteral("ERROR AL IMPRIMIR: ") + why, vbOKOnly);
        return;
    }
    auto lineas = [&p](int n) {
        for (int i = 0; i < n; ++i) p.Print();
    };
    p.setFontSize(10);
    p.Print();
    p.setFontSize(6);
    p.Tab(20).PrintNoNewline(cash::PrintedPage::companyName());
    p.Tab(165);
    if (const QString web = cash::PrintedPage::webEmpresa(); !web.isEmpty()) p.PrintNoNewline(web);
    p.Print();
    p.setFontSize(14);
    p.Tab(30).PrintNoNewline(QStringLiteral("LIQUIDACION DE SALARIO "));
    p.setFontSize(6);
    lineas(3);
    p.setFontSize(8);
    p.Tab(30).PrintNoNewline(QStringLiteral("DATOS DEL CONTRIBUYENTE:"));
    p.setFontBold(false);
    // The name is whole unless it would run off the page; then it shows that it is cut.
    const QString rotuloNombre = QStringLiteral("NOMBRE O ENTIDAD: ");
    p.Tab(20).PrintNoNewline(rotuloNombre + cash::PrintedPage::fit(p, r.nombre, cash::PrintedPage::room(p, 20) -
                                                                                    p.TextWidth(rotuloNombre)));
    p.Tab(105).Print(QStringLiteral("USUARIO:  ") + s.login);
    p.Tab(20).PrintNoNewline(QStringLiteral("CI OU RUC: ") + r.ci);
    p.Tab(105).Print(QStringLiteral("SUCURSAL:  ") + s.branch);
    p.Tab(105).Print(QStringLiteral("EMITIDO EL:  ") + FormatDateTime(emitido));
    p.Tab(105).Print(QStringLiteral("VERS. SIST:   ") + QString::number(Login::kVersion));
    p.setFontSize(re ? 8 : 6);
    p.Tab(45).PrintNoNewline(QStringLiteral("DETALLES DE LA LIQUIDACION: "));
    if (!re) p.setFontName(QStringLiteral("Times News Roman"));
    p.setFontSize(6);
    p.Tab(15).Print(regla);

    // Detail: the title row, the rule, then one line per item (each item's first column
    // starts the next line).
    static const int kTabs[] = {20, 35, 65, 130, 145, 160, 175};
    static const int kTabsRe[] = {20, 35, 70, 125, 142, 159, 176};
    static const int kTitulo[] = {12, 20, 35, 15, 15, 0, 0};
    static const int kItem[] = {12, 20, 45, 15, 15, 0, 15};
    static const int kRe[] = {12, 20, 20, 15, 15, 15, 15};
    for (qsizetype f = 0; f < r.filas.size(); ++f) {
        p.setFontSize(6);
        const QStringList& cells = r.filas[f];
        auto fila = [&] {
            // Columns 3 to 6 (CREDITO, DEBITO, PAGO, SALDO) are figures: whole when they fit
            // before the next column, else visibly cut.
            const int* tabs = re ? kTabsRe : kTabs;
            for (int c = 0; c < 7; ++c) {
                const int corte = re ? kRe[c] : (f == 0 ? kTitulo[c] : kItem[c]);
                const QString t = c < cells.size() ? cells[c] : QString();
                p.Tab(tabs[c]);
                const QString texto = cash::PrintedPage::cell(p, t, corte, c >= 3, tabs[c], c < 6 ? tabs[c + 1] : 0);
                if (!texto.isEmpty()) p.PrintNoNewline(texto);
            }
        };
        // An item that would run past the printable height goes to the top of a new page.
        if (f > 0 && p.measure(fila) > p.ScaleHeight()) p.NewPage();
        fila();
        if (f == 0) {
            p.Print();
            p.Tab(15).Print(regla);
        }
        p.setFontSize(6);
    }

    // The total, the receipt text and the signatures stay together: on a new page when
    // they would not fit below the last item.
    auto cierre = [&] {
        p.Print();
        p.Tab(15).Print(regla);
        p.Tab(re ? 159 : 140).Print(QStringLiteral("TOTAL G$: ") + r.monto);
        p.Tab(15).Print(regla);
        if (!re) p.Tab(15).Print(QStringLiteral("Total acreditado en el mes ") + g0(r.acreditado) + QStringLiteral("G$."));
        p.Tab(15).PrintNoNewline(re ? QStringLiteral("Recibi de: QOR TELECOMUNUCIACIONES S.A., en la Fecha: ___/___/20____")
                                    : QStringLiteral("Recibi de: MARVO S.A., en la Fecha: ____ / ____ / 20_____"));
        p.Tab(15).PrintNoNewline(QStringLiteral("La suma de G$: ") + r.monto);
        QString digitos = r.monto;
        digitos.remove(QLatin1Char('.'));
        p.Tab(15).Print(QStringLiteral("Son en Guaranies: ") + WordNumber::Numero_Letras(digitos, {}, {}, {}, {}, 0) +
                        QStringLiteral(".- "));
        p.Tab(15).PrintNoNewline(QStringLiteral("Correspondiente a los asientos arriba citados."));
        lineas(3);
        p.Tab(re ? 140 : 130).PrintNoNewline(firma);
        lineas(re ? 1 : 2);
        p.Tab(re ? 150 : 140).PrintNoNewline(QStringLiteral("Firma del Empleado"));
        if (!re) {
            lineas(3);
            p.Tab(130).Print(firma);
            p.Print();
            p.Tab(143).Print(QStringLiteral("Aclaración"));
            lineas(2);
            p.Tab(130).Print(firma);
            p.Print();
            p.Tab(144).PrintNoNewline(QStringLiteral("Cedula"));
            p.setFontSize(8);
            lineas(3);
            p.setFontSize(10);
        }
    };
    if (p.measure(cierre) > p.ScaleHeight()) p.NewPage();
    cierre();
    if (!p.EndDoc()) MsgBox(p.failureTold(QStringLiteral("ERROR AL IMPRIMIR: ") + p.lastError()), vbOKOnly);
}

}  // namespace

void RRHH::Command9_Click()
{
    if (MsgBox(QStringLiteral("Desea Imprimir la LIQUIDACION?"), vbYesNo, QStringLiteral(" QOR INTERNET ")) != vbYes)
        return;
    FlexGrid* g = MSHFlexGrid2;
    Recibo r;
    r.nombre = Text5->text();
    r.ci = Text18->text();
    r.monto = Label33->Caption();
    r.filas.append({g->TextMatrix(0, 0), g->TextMatrix(0, 1), g->TextMatrix(0, 2), g->TextMatrix(0, 3),
                    g->TextMatrix(0, 4), QStringLiteral("PAGO"), QStringLiteral("SALDO")});
    for (int f = 1; f < g->Rows(); ++f) {
        if (g->TextMatrix(f, 5) != kMarca) continue;
        // The exact open amounts and what the line settles, so that the month's credit adds
        // what is owed (two items of 10,50 are 21, not 11 + 11).
        const Abierto a = abiertoExacto(f);
        r.acreditado += a.credito;
        r.filas.append(lineaItem(g->TextMatrix(f, 0), g->TextMatrix(f, 1), g->TextMatrix(f, 2), a.credito, a.debito,
                                 g->TextMatrix(f, 4), aLiquidar(f)));
    }
    imprimir(r);
}

void RRHH::Command26_Click()
{
    if (MsgBox(QStringLiteral("Desea Re-Imprimir la LIQUIDACION?"), vbYesNo, QStringLiteral(" QOR INTERNET ")) != vbYes)
        return;
    FlexGrid* g = MSHFlexGrid5;
    Recibo r;
    r.reimpresion = true;
    r.nombre = Text5->text();
    r.ci = Text18->text();
    r.monto = Label64->Caption();
    for (int f = 0; f < g->Rows(); ++f) {
        QStringList cells;
        for (int c = 0; c < 7; ++c) cells << g->TextMatrix(f, c);
        r.filas.append(cells);
    }
    imprimir(r);
}

bool RRHH::imprimirLiquidacion(qint64 lanzCaja)
{
    // The settlement's lines with the item each one paid: its first entry row, and what the
    // item still owed just before this line (entry less earlier settlement lines).
    QSqlQuery q = db::exec(
        MYCONEX(),
        QStringLiteral(
            "SELECT e.Fecha, e.Asiento_rh, e.Obs, l.RH_Debito, l.RH_Credito, e.Debito_Credito_rh, "
            "(SELECT COALESCE(SUM(p.RH_Credito - p.RH_Debito), 0) FROM Movimientos p WHERE p.Lanz_rh = l.Lanz_rh "
            "   AND p.Cod_Funcionario = l.Cod_Funcionario AND p.Serie IN ('RH', 'RH_A', 'RH_L') "
            "   AND p.Confirmado_Pendiente = '1' AND p.Cod_Movimientos < l.Cod_Movimientos) AS abierto, "
            "f.Nombre, f.Ci_Ruc, c.Cuenta_Salida "
            "FROM Movimientos l "
            "JOIN Movimientos e ON e.Cod_Movimientos = (SELECT MIN(x.Cod_Movimientos) FROM Movimientos x "
            "   WHERE x.Lanz_rh = l.Lanz_rh AND x.Cod_Funcionario = l.Cod_Funcionario AND x.Serie IN ('RH', 'RH_A')) "
            "JOIN Movimientos c ON c.Lanz_Caja = l.Lanz_Caja AND c.Serie = 'RH_LC' "
            "LEFT JOIN Funcionarios f ON f.Cod_Funcionario = l.Cod_Funcionario "
            "WHERE l.Lanz_Caja = ? AND l.Lanz_Caja <> 0 AND l.Serie = 'RH_L' ORDER BY l.Cod_Movimientos"),
        {lanzCaja});
    Recibo r;
    r.filas.append({QStringLiteral("FECHA"), QStringLiteral("DESCRIPCION"), QStringLiteral("OBSERVACION"),
                    QStringLiteral("CREDITO"), QStringLiteral("DEBITO"), QStringLiteral("PAGO"), QStringLiteral("SALDO")});
    while (q.next()) {
        const bool debitoItem = q.value(5).toString() == QLatin1String("1");
        const Decimal abierto = Decimal::fromVariant(q.value(6));
        const Decimal credito = debitoItem ? Decimal() : abierto;
        const Decimal debito = debitoItem ? -abierto : Decimal();
        const Decimal valor = Decimal::fromVariant(q.value(debitoItem ? 4 : 3));
        const QDate fecha = q.value(0).toDate();
        r.acreditado += credito;
        r.filas.append(lineaItem(fecha.isValid() ? FormatDate(fecha) : QString(), q.value(1).toString(),
                                 q.value(2).toString(), credito, debito, g0(debito), valor));
        r.nombre = q.value(7).toString();
        r.ci = q.value(8).toString();
        r.monto = g0(Decimal::fromVariant(q.value(9)));
    }
    if (r.filas.size() < 2) {
        MsgBox(QStringLiteral("LIQUIDACION NO ENCONTRADA"), vbOKOnly);
        return false;
    }
    if (MsgBox(QStringLiteral("Desea Imprimir la LIQUIDACION?"), vbYesNo, QStringLiteral(" QOR INTERNET ")) != vbYes)
        return false;
    imprimir(r);
    return true;
}
