// The printed contract of a project: the front page (the data sheet with the customer, the
// ambientes, their details and observations, the payment plan and the signature lines)
// and the three clause pages, each under the same page header.
//
// Every page is laid out in twips and tab columns on the program's printer. The pictures
// (page templates, logos, strips and boxes) are the project screen's; the clause pages'
// templates are pictures the company supplies through the settings
// (program/Contrato_Clausula_1 .. _3, file paths), a plain frame standing in for each one
// that is not given. The company lines of the header are settings too: Ruc_Empresa,
// Direccion_Empresa (street), Ciudad_Empresa (district and town), Telefono_Empresa.
//
// Everything the pages print is gathered first (Contrato), the customer and the version
// rows included, so that a run that cannot print stops before any page is drawn.
#pragma once

#include <QDate>
#include <QImage>
#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace rt {
class Printer;
}

namespace proyectos {

struct ContratoAmbiente {
    int fila = 0;           // row of the ambientes grid (1 = first)
    QString codOrd;         // the version printed (grid column 0)
    QString orden;          // ORDEN
    QString ambiente;       // AMBIENTE
    QString tipo;           // "DORVEL", "MARVO", "KORVENSTAL"
    QString linea;
    QString cantidad;
    QString valor;          // as shown
    bool habilitado = false;
    QString codIten;
    QString plazo;
};

struct ContratoCliente {
    QString ci, ruc, telefono, direccion, barrio, ciudad, rucId, departamento, profesion;
    QDate nacimiento;       // invalid when not stored
};

struct ContratoVersion {
    QString cuerpo, puerta, complemento, tirador, accesorios, obs;
};

struct ContratoPago {
    QString vencimiento;    // row 3 of the plan grid, as shown
    QString monto;          // row 2, as shown
};

struct ContratoEmpresa {
    QString ruc, calle, barrio, telefono;
    static ContratoEmpresa deSettings();
};

// The pictures the pages are drawn on.
struct ContratoImagenes {
    QImage image1;                 // company logo (also the MARVO line's brand logo)
    QImage image3;                 // front page template
    QImage image5, image8;         // DORVEL and KORVENSTAL brand logos
    QImage image9, image10, image11, image12, image13, image14, image15, image16;
    QImage image17, image18, image19;  // clause page templates
    // Our own drawings of every picture, plain frames for the clause templates.
    static ContratoImagenes propias();
    // A clause template from the settings, replacing the shipped frame when it can be read.
    void clausulasDeSettings();
};

struct Contrato {
    bool portada = false;   // IMPRIMIR PORTADA
    bool clausulas = false; // IMPRIMIR CONTRATO
    QString proyecto;       // Label4
    QString codCliente;     // Text27
    QString nombre;         // Text5
    QString rucCliente;     // Text13
    QString contacto;       // Text2
    QString email;          // Text3
    QString proyectista;    // Text14
    QString fechaContrato;  // MaskEdBox5 as shown
    QString tipoContrato;   // Combo7
    QString direccionEntrega, barrioEntrega, ciudadEntrega, departamentoEntrega;  // Text31, 29, 34, 51
    QString moneda;         // Combo1
    QString total;          // Label49
    QString cuotas;         // Combo3
    std::vector<ContratoAmbiente> filas;  // every grid row from row 1
    std::vector<ContratoPago> pagos;      // every plan column
    ContratoEmpresa empresa;

    // Read for the front page only.
    ContratoCliente cliente;
    QMap<QString, ContratoVersion> versiones;  // by Cod_Ord, every grid row's version found
    bool hayObservaciones = false;

    // The kind word of the first enabled ambiente; empty when none is enabled.
    QString linea() const;
    // The kind word of grid row 1, enabled or not.
    QString tipoFila1() const;

    // Reads the customer and the version rows the front page needs. Returns the message
    // that stops the run ("EL CLIENTE NO EXISTE", "NO SE ENCONTRO EL PROYECTO"), or
    // nothing when every row was found. Nothing is read when the front page is not asked.
    std::optional<QString> leer(QSqlDatabase conn);

    // Draws the pages on the printer's open document.
    void imprimir(rt::Printer& p, const ContratoImagenes& img) const;

private:
    void encabezado(rt::Printer& p, const QImage& plantilla, const QString& plantillaNombre, const QString& tipo,
                    const ContratoImagenes& img) const;
    void portadaImprimir(rt::Printer& p, const ContratoImagenes& img) const;
    void clausulasImprimir(rt::Printer& p, const ContratoImagenes& img, bool primera) const;
};

// Texts of the pages that depend on a length, as the layouts give them.
namespace contrato {
// Characters a to b of a text (1-based, like the layouts say).
QString caracteres(const QString& text, int desde, int hasta);
// Column and text of the customer under the front page's signature line.
std::pair<int, QString> firmaPortada(const QString& codigo, const QString& nombre);
// Column and text of the customer on the last clause page.
std::pair<int, QString> firmaClausulas(const QString& codigo, const QString& nombre);
}  // namespace contrato

}  // namespace proyectos
