// What the receivables screen (Cobrar_Cuentas) and the payables screen (Pagar_Cuentas)
// share: the party frame, the open-debt grid with its two currency lists and totals, the
// marking of documents and the in-grid amount editor, the summary frame with the box list
// and the rate, and the history. Each screen adds its own panel fields and its posting.
#pragma once

#include "cash/CashRights.h"
#include "ledger/Ledger.h"
#include "runtime/Controls.h"
#include "runtime/Db.h"
#include "runtime/Decimal.h"
#include "runtime/FlexGrid.h"
#include "runtime/Fields.h"
#include "runtime/Form.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <vector>

namespace cash {

using rt::Decimal;

// Currency of a list or a box, as the screens number it: 1 guaraníes, 0 dollars.
enum Moneda : int { USD = 0, GS = 1 };
QString monedaTexto(int moneda);           // "G$" / "U$D"
std::optional<int> monedaDe(const QString& texto);

// One open document of the party, as listed: the sums over its rows, the other columns
// from its first row.
struct Documento {
    qint64 lanz = 0;
    QString factura;
    QDate fecha;
    QDate venc;  // invalid when the document has no due date
    QString obs;
    Decimal total;
    Decimal pago;
    Decimal saldo;
    QString codVendedor;
    QString vendedor;
    QString codProyecto;
    QString proyecto;
};

// The server time is later than the due date (taken at 00:00). A document without a due
// date is not yet due.
bool vencido(const QDate& venc, const QDateTime& servidor);

// A dollar balance is listed only when it shows as something else than 0,00.
bool dolarVisible(const Decimal& saldo);

// An amount converted from the currency `de` to `a` with the rate (guaraníes for one
// dollar), rounded as that currency is shown (whole guaraníes, cents of a dollar); none when
// the conversion cannot be computed within the bound of amounts.
std::optional<Decimal> convertir(const Decimal& v, int de, int a, const Decimal& tasa);
Decimal redondear(const Decimal& v, int moneda);

// A discount spread over amounts in proportion to them, in whole units of the currency
// (guaraníes, cents) by the largest remainder: every share lies between 0 and its amount,
// and the shares add up to `total` (rounded as the currency shows it) as long as the
// amounts hold it in whole units.
std::vector<Decimal> repartir(const Decimal& total, const std::vector<Decimal>& montos, int moneda);

class Deudas : public rt::Form {
public:
    // Receivables and payables differ in these points of the shared parts.
    struct Config {
        const char* screen;        // screen name (key filters)
        // Captions: party frame, its first label (name and text), the two totals frames,
        // the COBRAR / PAGAR button, the summary's box frame, box list and amounts.
        QString frameParte;
        const char* etiquetaParteName;
        QString etiquetaParte;
        QString frameGs;
        QString frameUsd;
        QString boton;
        QString frameResumen;
        QString etiquetaCaja;
        QString etiquetaUsd;
        QString etiquetaGs;
        int cols;                  // grid columns
        int colSel;                // SELECCION
        int colVal;                // V. SELEC.
        bool vaciarNoMarcadoGs;    // V. SELEC. emptied (not "0") on the G$ list when unmarked
        QString historialCaption;
        QString historialSeries;   // condition on Serie
        QString historialParte;    // the party's code column
        QString historialFecha;    // header of column 2
        QString historialValor;    // header of column 8
        int historialReciboWidth;
    };

    Deudas(const char* name, const QString& caption, const Config& config);

    // Party frame.
    rt::Frame* Frame1;
    rt::Label* Label_Parte;  // the first caption ("CLIENTE ....." / "PROVEEDOR ")
    rt::TextBox* Text1;  // party code
    rt::TextBox* Text7;  // name
    rt::Label* Label_Ruc;
    rt::TextBox* Text2;  // tax number
    rt::Label* Label_Ciudad;
    rt::TextBox* Text9;  // city
    rt::Timer* Timer3;   // one-shot load

    // Totals of the two currencies.
    rt::Frame* Frame11;  // G$
    rt::Label* Label26;  // TOTAL
    rt::Label* Label25;  // VENCIDO
    rt::Label* Label24;  // A VENCER
    rt::Label* Label23;  // SELECCION
    rt::CommandButton* Command8;  // DETALLE G$
    rt::Frame* Frame9;   // U$D
    rt::Label* Label14;
    rt::Label* Label15;
    rt::Label* Label16;
    rt::Label* Label17;
    rt::CommandButton* Command7;  // DETALLE U$D

    rt::FlexGrid* MSHFlexGrid1;  // open documents
    rt::TextBox* Text29;         // in-grid amount editor

    rt::CommandButton* Command1;  // HISTORIAL
    rt::CommandButton* Command2;  // SALIR
    rt::CommandButton* Command3;  // COBRAR / PAGAR

    // Summary frame.
    rt::Frame* Frame4;
    rt::Frame* Frame5;
    rt::Label* Label_Caja;
    rt::ComboBox* Text14;  // box list
    rt::TextBox* Text13;   // code of the chosen box (hidden)
    rt::TextBox* Text3;    // branch of the chosen box (hidden)
    rt::Label* Label_Cambio;
    rt::TextBox* Label19;  // rate (a text box)
    rt::Label* Label_Usd;
    rt::Label* Label18;    // amount in U$D
    rt::Label* Label_Gs;
    rt::Label* Label21;    // amount in G$
    rt::CommandButton* Command4;  // OK
    rt::CommandButton* Command5;  // VOLVER

    // History.
    rt::Frame* Frame10;
    rt::FlexGrid* MSHFlexGrid2;
    rt::CommandButton* Command6;  // CERRAR

    int Moneda_Lista = GS;
    Decimal Total_Seleccion;
    Decimal Saldo_Linea;

    // The documents listed, one per data row (row r holds documento(r)).
    const std::vector<Documento>& documentos() const { return docs_; }

    void MSHFlexGrid1_Click();
    void Text29_KeyPress(int& KeyAscii);
    void Command1_Click();  // HISTORIAL
    void Command2_Click();  // SALIR
    void Command5_Click();  // VOLVER
    void Command6_Click();  // CERRAR

    // The exchange rate typed in Label19 (thousands points allowed), in the whole guaraníes
    // the field shows it in after Enter: the rate every amount of the summary and of the
    // posting is converted at, and the one stored with the movement. None when empty, not
    // a number or not above 0 once whole.
    std::optional<Decimal> tasa() const;
    // The rate field holds a text that is no amount at all (more digits than any amount):
    // a wrong value, not a missing rate.
    bool cambioIlegible() const;

    int NAO_DIJITAR(int KeyAscii) const { return filters_.NAO_DIJITAR(KeyAscii); }
    int SOLONUMERO(int KeyAscii) const { return filters_.SOLONUMERO(KeyAscii); }

    // Messages of both screens.
    static QString mensajeMayorDeuda();
    static QString mensajeValorIncorrecto();
    static QString mensajeSinCaja();
    static QString mensajeSinCambio();
    static QString mensajeSinDocumentos();
    static QString mensajeFecha();
    static QString mensajeSinConexion();
    static QString mensajeSaldoCambiado();
    static QString mensajeDocumentoEliminado();

protected:
    // The party's open documents of one currency, in list order.
    virtual std::vector<Documento> consultar(const QString& moneda) const = 0;

    // Opens the two connections at load. Without them the screen says so and closes;
    // returns false.
    bool conectar();
    // The party code takes digits and Backspace only.
    static int codeKey(int KeyAscii);

    // Receivables or payables: which rows make up the party's documents.
    virtual ledger::OpenScope::Side lado() const = 0;
    // The party on screen and the currency of the list.
    ledger::OpenScope alcance() const;

    // The open documents of a party in one currency.
    static std::vector<Documento> leerDocumentos(ledger::OpenScope::Side lado, const QString& codigo,
                                                 const QString& moneda);

    // Reads the party into the frame: the fields are filled, or emptied when the code names
    // no party. Returns whether it was found.
    bool cargarParte(const QString& sql);
    bool parteEncontrada() const { return parte_; }
    // The party's code as its register holds it, found by the number typed in Text1 ("007"
    // is supplier 7): the code the ledger's rows of the party carry, that every list, total
    // and posting of the screen uses. A text that names no party stays as typed (trimmed).
    QString codigoParte() const;

    // Start-up pieces: the latest rate into Label19, the user's boxes into Text14.
    void leerCambio();
    void llenarCajas();
    // The code of the box picked in Text14 (empty when none), and its row.
    QString cajaElegida() const;
    std::optional<Box> cajaActual() const;
    // The session user may still use the chosen box (Text13).
    bool cajaPermitida() const;

    // Empties the grid (title row and one empty row), the editor and the selection.
    void vaciarGrilla();
    // Writes the documents into the grid with the currency's formats and paints the title
    // row and the overdue rows; returns the totals (overdue, not yet due).
    struct Totales {
        Decimal vencido;
        Decimal aVencer;
    };
    Totales mostrar(std::vector<Documento> docs, int moneda);
    // The documents of one currency into the grid with their totals, the totals of the
    // other currency beside them, and the grid shown.
    void listarConTotales(std::vector<Documento> docs, int moneda);
    // The totals of documents not shown in the grid.
    Totales sumar(const std::vector<Documento>& docs, int moneda) const;
    void escribirTotales(int moneda, const Totales& t);
    void ceroTotales();
    void titulosDeudas();
    // Reads the server clock for the due states of this load.
    void leerHora();

    // The checks both postings make before anything else, in this order: a box (`sinCaja`
    // when the screen holds none), the box still allowed to the user, a known party, a
    // rate, a marked document, a rate the selection converts at. Shows the refusal and
    // returns nothing when one fails.
    struct Comprobado {
        Decimal tasa;
        Decimal total;  // the marked amounts, in the list's currency
    };
    std::optional<Comprobado> comprobar(bool sinCaja, const QString& mensajeSinParte);

    // Marked rows with the amount of each, in grid order. A row marked at the open amount
    // its grid shows (the whole balance, also when the document holds cents that the
    // currency's format does not show) settles the document's exact open amount.
    struct Marcado {
        int row;
        const Documento* doc;
        Decimal valor;           // V. SELEC. as shown
        bool completo = false;   // V. SELEC. is the open amount as the grid shows it
        // What the line settles: the exact open amount as listed, or the amount typed.
        Decimal monto() const { return completo ? doc->saldo : valor; }
    };
    std::vector<Marcado> marcados() const;
    // The rate lies within the bound of amounts and the marked amounts convert at it into
    // the other currency; otherwise the rate field's refusal ("VALOR INCORRECTO") applies.
    bool cambioCalculable(const Decimal& tasa) const;
    // The marked documents as they stand now: all still there and open as the lines need
    // (a line settling a document in full needs its open amount unchanged, a part needs
    // no more than what is open), one of them changed at another station (collected or
    // paid meanwhile), or one of them is gone (deleted at another station). With `lock`,
    // inside the writing transaction: the documents stay as read until it ends.
    enum class Saldos { Iguales, Cambiados, Eliminados };
    static Saldos revisarSaldos(QSqlDatabase conn, const ledger::OpenScope& alcance,
                                const std::vector<Marcado>& lineas, bool lock);
    // What a posting writes: its key is the action (`tipo`), the party and the list's
    // currency, each marked document with the open amount the list showed and the amount it
    // settles, and the posting's own data (`datos`: box, date, cheque), so that the same
    // press on the same list is one intent and any other is another; its name is `nombre`
    // with the amount that moves in the box and its currency ("PAGO DE CUENTAS A MADERAS DEL
    // SUR (450.000 G$)").
    rt::db::Document documentoPosteo(const QString& tipo, const QString& nombre, const std::vector<Marcado>& lineas,
                                     const Decimal& monto, int moneda, const QVariantList& datos) const;
    // The refusal of a posting whose documents changed or are gone: said, the summary closed
    // and the list shown as it now stands.
    void avisarSaldos(Saldos estado);
    // Lists again the documents of the currency on show.
    virtual void recargarLista() = 0;
    void recalcular();
    // Opens the summary: returns false (nothing opened) without a selection or rate.
    bool abrirResumen();
    // The amounts of the summary from the selection and the rate: the list's currency
    // shows the selection, the other one is derived from it (empty when it cannot be
    // computed at that rate: the posting refuses it).
    void montosResumen(const Decimal& tasa);
    void cerrarResumen();

    Config config_;
    rt::KeyFilters filters_;
    QDateTime hora_;

private:
    void abrirEditor(int row);
    std::vector<Documento> docs_;
    int editorRow_ = -1;
    bool parte_ = false;
};

}  // namespace cash
