// Storing a new voucher and finalising a pending one with the station's invoice.
#include "allowances/Vale_Catalogos.h"
#include "allowances/Vehiculos_Vale_Combustibles.h"

#include "ledger/Ledger.h"
#include "lookup/Lookup.h"
#include "ledger/TiposGasto.h"
#include "runtime/Db.h"
#include "runtime/Fields.h"
#include "runtime/Formats.h"
#include "runtime/MsgBox.h"
#include "session/Comandos_Consultas.h"
#include "session/Permisos.h"
#include "session/Session.h"

#include <QSqlQuery>

using namespace rt;
using Comandos_Consultas::BD_S;

namespace {

bool lleno(const QString& text)
{
    return !text.trimmed().isEmpty();
}

// An amount above 0 within the bound, or nothing.
std::optional<Decimal> positivo(const QString& text)
{
    const auto v = ParseBoundedAmount(text);
    if (!v || *v <= 0) return std::nullopt;
    return v;
}

// A guaraní amount above 0 within the bound, in whole guaraníes as its field shows it
// ("#,##0"), or nothing.
std::optional<Decimal> importe(const QString& text)
{
    auto v = ParseBoundedAmount(text);
    if (v) v = AsCurrency(*v, ledger::kGs);
    if (!v || *v <= 0) return std::nullopt;
    return v;
}

QString usuario()
{
    return session::Session::current().login;
}

}  // namespace

void Vehiculos_Vale_Combustibles::Command3_Click()
{
    if (!Permisos::tiene(Permisos::Codigo::MENU_VALE_COMBUSTIBLE)) {
        MsgBox(QStringLiteral("NO TIENES PERMISO"), vbOKOnly);
        return;
    }
    if (!datosDelValeCompletos()) return;
    if (!lengthsFit(Frame1)) return;
    if (Command3->Caption() == QLatin1String("ADICIONAR"))
        adicionar();
    else if (Command3->Caption() == QLatin1String("FINALIZAR"))
        finalizar();
}

bool Vehiculos_Vale_Combustibles::datosDelValeCompletos()
{
    // A date must be a real calendar date and the value a number above 0; anything else
    // counts as not filled.
    // A list's text is one it offers or the one the voucher holds (the station and the
    // expense type may stay empty): a typed or pasted text counts as not filled.
    const bool completo = lleno(Text1->Text()) && lleno(Text13->Text()) && lleno(Text2->Text()) &&
                          lleno(Text4->Text()) && importe(Text5->Text()) && IsDate(Text3->Text()) &&
                          Combo2->inList() && Text2->inList() && Combo1->inList(true) && Combo4->inList(true);
    if (!completo) MsgBox(mensajeIncompleto(), vbOKOnly);
    return completo;
}

void Vehiculos_Vale_Combustibles::adicionar()
{
    const QDate fecha = *ParseDate(Text3->Text());
    const Decimal valor = *importe(Text5->Text());
    QString columnas = QStringLiteral(
        "Fecha_Vale, Cod_Vehiculo, Vehiculo, Chapa, Valor_Vale, Kilometrage, Combustible, Cod_Funcionario, "
        "Funcionario, Cod_Surtidor, Surtidor, Estado, Usuario, Sucursal, Cod_Tipo_Gasto");
    QVariantList valores = {fecha,           Text1->Text(),  Combo2->Text(), Text12->Text(),  valor.toSql(2),
                            Text4->Text(),   Text2->Text(),  Text13->Text(), Text14->Text(),  Text9->Text(),
                            Combo1->Text(),  QStringLiteral("0"), usuario(), Combo3->Text(), Text6->Text()};
    if (centroConProyecto()) {
        columnas += QStringLiteral(", Cod_Cliente, Cliente, Cod_Proyecto, Proyecto");
        valores << Text24->Text() << Text25->Text() << Text23->Text() << Text22->Text();
    }
    QStringList marcas;
    for (qsizetype i = 0; i < valores.size(); ++i) marcas << QStringLiteral("?");
    const QString tipo = Text6->Text();
    const QString centro = Text15->Text();
    // The new voucher NUEVO began, as the screen holds it: the same one pressed again is one
    // intent.
    const db::Document doc{db::documentKey(QStringLiteral("NUEVO VALE"), valores),
                           QStringLiteral("VALE COMBUSTIBLE DE %1 %2 PARA %3")
                               .arg(Format(valor, QStringLiteral("#,##0")), ledger::kGs, Combo2->Text()),
                           &nuevo_};
    const db::Kept kept = db::transact(BD_S(), doc, [&] {
        // The type's centre's turn (the one the cost-centre register takes to delete the
        // centre or its types), then the type read again under it, locked: a voucher never
        // names a type deleted meanwhile, on any node of a cluster. A voucher without a type
        // stores none. What it found is kept with the write.
        const bool sinTipo = lleno(tipo) && !ledger::typeStillUnderCentre(BD_S(), centro, tipo);
        db::keep(BD_S(), QStringLiteral("sinTipo"), sinTipo);
        if (sinTipo) return;
        db::exec(BD_S(),
                 QStringLiteral("INSERT INTO control_vale_combustibles (%1) VALUES (%2)").arg(columnas, marcas.join(u',')),
                 valores);
    });
    if (kept.value(QStringLiteral("sinTipo")).toBool()) {
        MsgBox(QStringLiteral("EL TIPO DE GASTO FUE ELIMINADO EN OTRA ESTACION"), vbOKOnly);
        return;
    }
    volverALista();
}

void Vehiculos_Vale_Combustibles::finalizar()
{
    // Everything is checked and computed before anything is written.
    const auto fecha = ParseDate(MaskEdBox1->Text());
    const auto valor = importe(Text7->Text());
    const auto litros = positivo(Text8->Text());
    const auto precio = precioLitro(Text7->Text(), Text8->Text());
    if (!lleno(Text10->Text()) || !valor || !litros || !lleno(Text11->Text()) || !fecha || !precio) {
        MsgBox(mensajeIncompleto(), vbOKOnly);
        return;
    }
    const auto estacion = vale::surtidor(BD_S(), Text9->Text());
    if (!estacion) {
        MsgBox(mensajeSinProveedor(), vbOKOnly);
        return;
    }
    const auto vale = lookup::codeOf(Label6->Caption());
    if (!vale) {
        MsgBox(mensajeSinVale(), vbOKOnly);
        return;
    }
    Text11->setText(Format(*precio, QStringLiteral("#,##0")));

    const QString texto = QStringLiteral("VALE COMBUSTIBLE Nº ") + Label6->Caption() + QStringLiteral(", PARA ") +
                          Combo2->Text();
    ledger::Row g(ledger::serie::G);
    g.set("Fecha", *fecha).set("Venc", *fecha);
    if (centroConProyecto()) g.set("Cod_Cliente", Text24->Text()).set("Cliente", Text25->Text());
    g.set("Cod_Produto", "0")
        .setComposed("Produto", texto)
        .set("Factura_Legal", Text10->Text())
        .set("Cantidad", Decimal(1))
        .set("Precio_Unitario", *valor)
        .set("Valor", *valor)
        .set("Usuario", usuario())
        .set("Sucursal", Combo3->Text())
        .set("Clase_Movimiento", "4")
        .setComposed("Obs", texto)
        .set("Reg_Status", "1")
        .set("Ciudad", estacion->ciudad)
        .set("Credito_contado", "1")
        .set("Con_Factura", "S")
        .set("Valor_Exenta", *valor);
    if (lleno(Text6->Text())) {
        g.set("Cod_Central_Costo", Text15->Text())
            .set("Central_Costo", Combo5->Text())
            .set("Cod_Tipo_Gasto", Text6->Text())
            .set("Tipo_Gasto", Combo4->Text());
    }
    g.set("Cod_Vehiculo", Text1->Text())
        .set("Vehiculo", Combo2->Text())
        .set("Moneda", ledger::kGs)
        .set("Cod_Proveedor", estacion->codigo)  // the register's code, whatever the voucher holds
        .set("Proveedor", Combo1->Text())
        .set("Ruc", estacion->ruc)
        .set("Kilometrage", Text4->Text());
    if (centroConProyecto()) g.set("Cod_proyecto", Text23->Text()).set("Proyecto", Text22->Text());

    enum class Resultado { Finalizado, SinVale, YaFinalizado };
    // The voucher finalised with this invoice, amount and litres.
    const db::Document doc{
        db::documentKey(QStringLiteral("FINALIZAR VALE"),
                        {*vale, *fecha, Text10->Text(), valor->toSql(), litros->toSql(), estacion->codigo}),
        QStringLiteral("FINALIZACION DEL VALE COMBUSTIBLE Nº %1 (%2 %3)")
            .arg(QString::number(*vale), Format(*valor, QStringLiteral("#,##0")), ledger::kGs)};
    const db::Kept kept = db::transact(BD_S(), doc, [&] {
        // The voucher's row is locked first: a second station finalising it waits here
        // and then finds it finished. The server's clock is read with it, at the moment
        // of writing.
        QSqlQuery q = db::exec(BD_S(),
                               QStringLiteral("SELECT Estado, NOW() FROM control_vale_combustibles "
                                              "WHERE Cod_Vale = ? FOR UPDATE"),
                               {*vale});
        if (!q.next()) {
            db::keep(BD_S(), QStringLiteral("resultado"), int(Resultado::SinVale));
            return;
        }
        if (q.value(0).toString() != QLatin1String("0")) {
            db::keep(BD_S(), QStringLiteral("resultado"), int(Resultado::YaFinalizado));
            return;
        }
        Comandos_Consultas::FECHA_SERVIDOR = q.value(1).toDateTime();
        const qint64 lanz = ledger::next(BD_S(), ledger::Number::Lanz);
        g.set("Lanz", lanz).set("Hora", Comandos_Consultas::FECHA_SERVIDOR.time());
        g.insert(BD_S());
        const int n = db::execAffected(
            BD_S(),
            QStringLiteral("UPDATE control_vale_combustibles SET Fecha_Abastecido = ?, Nota_Legal = ?, "
                           "Valor_Abastecido = ?, Litros = ?, Precio_Litro = ?, Estado = '1', Lanz = ? "
                           "WHERE Cod_Vale = ? AND Estado = '0'"),
            {*fecha, Text10->Text(), valor->toSql(2), litros->round(2).toSql(2), precio->toSql(2), lanz, *vale});
        if (n != 1) throw DbError(QStringLiteral("NO SE PUDO FINALIZAR EL VALE"));
        db::keep(BD_S(), QStringLiteral("resultado"), int(Resultado::Finalizado));
    });
    const auto resultado = Resultado(kept.value(QStringLiteral("resultado"), int(Resultado::Finalizado)).toInt());
    if (resultado == Resultado::SinVale) MsgBox(mensajeSinVale(), vbOKOnly);
    if (resultado == Resultado::YaFinalizado) MsgBox(mensajeYaFinalizado(), vbOKOnly);
    volverALista();
}
