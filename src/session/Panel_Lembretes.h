// The reminders panel of the main window's right-hand frame: the open reminders of the
// session's employee (or of the user himself when he has none), a new-reminder button, a remove button and the editor frame.
// Its controls are children of the panel, so the main window finds them by name.
#pragma once

#include "runtime/Controls.h"
#include "runtime/Db.h"
#include "runtime/FlexGrid.h"

#include <QSqlDatabase>
#include <QVariant>
#include <QWidget>

class Panel_Lembretes : public QWidget {
    Q_OBJECT
public:
    explicit Panel_Lembretes(QWidget* parent);

    rt::Label* Label19;           // "LEMBRETES:"
    rt::CommandButton* Command30;  // new reminder
    rt::CommandButton* Command13;  // remove the opened reminder
    rt::FlexGrid* MSHFlexGrid3;    // the list
    rt::Label* Label22;            // code of the opened reminder (hidden)
    rt::Frame* Frame14;            // the editor
    rt::Label* Label21;            // "TITULO:"
    rt::TextBox* Text14;           // title
    rt::TextArea* Text13;          // text
    rt::CommandButton* Command17;  // "SALVAR" / "YA HECHO"
    rt::CommandButton* Command16;  // "CERRAR"

    void Command30_Click();
    void MSHFlexGrid3_Click();
    void Command17_Click();
    void Command16_Click();
    void Command13_Click();
    void Text14_KeyPress(int& KeyAscii);
    void Text13_KeyPress(int& KeyAscii);

    // Opens the panel's own connection afresh (the previous one is closed), with the
    // program's configured database account.
    void Conectar_Datos();
    QSqlDatabase conexion() const;

    // Lists the open reminders of the session's employee (of the user when he has no
    // employee), newest first.
    void Cargar_Lista();
    // Empties the list and closes the editor (the session ended).
    void Limpiar();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    // The new reminder the panel holds: drawn when NUEVO opens it.
    rt::db::DocumentIdentity nuevo_{QStringLiteral("Panel_Lembretes")};
    QString empleado() const;
    // Whose reminders the session keeps: a condition on Lembretes and its values.
    struct Dueno {
        QString donde;
        QVariantList valores;
    };
    Dueno dueno() const;
    // Marks the reminder in Label22 as done ("1"), for YA HECHO or ELIMINAR: `como`
    // ("HECHO", "ELIMINADO") names the press to the user.
    void marcarHecho(const QString& como);
};
