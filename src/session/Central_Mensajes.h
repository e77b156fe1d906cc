// The internal messages: the mailbox of the session user (received and sent lists,
// the viewer, marking read, answering) and the compose frame that writes to one user
// or to a message group.
#pragma once

#include "runtime/Controls.h"
#include "runtime/Db.h"
#include "runtime/Fields.h"
#include "runtime/FlexGrid.h"
#include "runtime/Form.h"
#include "session/Comandos_Consultas.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>

class Central_Mensajes : public rt::FormOf<Central_Mensajes> {
public:
    Central_Mensajes();

    void Form_Load() override;

    // ---- Frame6: everything
    rt::Frame* Frame6;

    // ---- Frame7: the lists
    rt::Frame* Frame7;
    rt::SSTab* SSTab1;
    rt::CommandButton* Command10;  // NUEVO
    rt::CommandButton* Command4;   // VOLVER (unloads the screen)
    // tab 0 "RECIBIDAS"
    rt::FlexGrid* MSHFlexGrid1;
    rt::Label* Label1;  // page labels 1..5
    rt::Label* Label2;
    rt::Label* Label3;
    rt::Label* Label4;
    rt::Label* Label5;
    rt::CommandButton* Command20;  // opens the search
    rt::Label* Label19;            // "BUSCAR"
    rt::TextBox* Maskedbox1;       // search text
    rt::CommandButton* Command19;  // closes the search
    // tab 1 "ENVIADAS"
    rt::FlexGrid* MSHFlexGrid2;
    rt::CommandButton* Command1;  // opens the search
    rt::Label* Label6;            // "BUSCAR"
    rt::TextBox* Text1;           // search text
    rt::CommandButton* Command2;  // closes the search

    // ---- Frame8: viewer of a received message
    rt::Frame* Frame8;
    rt::Label* Label11;
    rt::TextBox* Text8;  // sending time
    rt::Label* Label12;
    rt::TextBox* Text9;  // sender
    rt::Label* Label18;
    rt::TextBox* Text12;  // subject
    rt::TextArea* Text2;  // message text
    rt::CommandButton* Command14;  // RESPONDER
    rt::CommandButton* Command7;   // MARCAR COMO LIDA
    rt::CommandButton* Command5;   // VOLVER
    rt::Label* Label17;            // hidden: code of the message in the viewer

    // ---- Frame9: compose frame (new message, reply, sent message shown)
    rt::Frame* Frame9;
    rt::Label* Label14;  // "ENVIAR PARA:"
    rt::ComboBox* Combo1;  // recipient or "GRUPO"
    rt::ComboBox* Combo2;  // the group
    rt::Label* Label16;  // "ASUNTO:"
    rt::TextBox* Text11;   // subject
    rt::TextArea* Text10;  // message text
    rt::CommandButton* Command8;  // ENVIAR / ENVIADO
    rt::CommandButton* Command9;  // VOLVER

    // ---- Frame11: "MENSAGE ENVIADA"
    rt::Frame* Frame11;
    rt::Label* Label13;
    rt::CommandButton* Command6;  // OK

    // ---- Frame12: read confirmation
    rt::Frame* Frame12;
    rt::Label* Label15;
    rt::CommandButton* Command11;  // OK
    rt::CommandButton* Command12;  // CANCELAR

    rt::Timer* Timer8;  // one-shot: page 1 of the received list
    rt::Timer* Timer9;  // one-shot: the sent list

    // Handlers
    void Timer8_Timer();
    void Timer9_Timer();
    void Label1_Click();
    void Label2_Click();
    void Label3_Click();
    void Label4_Click();
    void Label5_Click();
    void SSTab1_Click();
    void Command20_Click();
    void Command19_Click();
    void Maskedbox1_Change();
    void Command1_Click();
    void Command2_Click();
    void Text1_Change();
    void MSHFlexGrid1_Click();
    void MSHFlexGrid2_Click();
    void Command4_Click();
    void Command5_Click();
    void Command7_Click();
    void Command11_Click();
    void Command12_Click();
    void Command14_Click();
    // compose frame
    void Command10_Click();
    void Combo1_Click();
    void Combo1_Change();
    void Combo1_KeyPress(int& KeyAscii);
    void Combo2_KeyPress(int& KeyAscii);
    void Text11_KeyPress(int& KeyAscii);
    void Command8_Click();
    void Command6_Click();
    void Command9_Click();

    // Key filter of the recipient fields: only Enter passes.
    int NAO_DIJITAR(int KeyAscii) const;

    // The received list: page 1..5, or the first 50 rows matching a search text.
    void cargarRecibidas(int page, const QString& search = {});
    // The sent list: the first 50 rows, optionally matching a search text.
    void cargarEnviadas(const QString& search = {});

    // The statement of one received-list page: binds the recipient, then (with a search)
    // the pattern twice, then the page size and the offset.
    static QString consultaRecibidas(bool conBusqueda);

    // The members of a message group at this moment, each login name once, the
    // sender left out. An unknown group has no members.
    static QStringList miembrosGrupo(const QString& grupo, const QString& emisor);

    // The message groups in the order the list shows them.
    static const QStringList& grupos();

    // Rows a list page holds, and the number of page labels.
    static constexpr int kPageRows = 50;
    static constexpr int kPages = 5;

private:
    // The new message the panel holds: drawn when NUEVO opens it.
    rt::db::DocumentIdentity nuevo_{QStringLiteral("Central_Mensajes")};
    void Contar_Mensages_Nuevos();
    void marcarPagina(int page);
    void mostrarResultado(rt::FlexGrid* grid, QSqlQuery& q, int estadoCol, int lecturaCol);
    void formatearRecibidas();
    void formatearEnviadas();
    // What became of a send.
    enum class Envio { Enviado, SinMiembros, SinDestinatario, SinEmisor };
    // Stores the message for the members of `grupo` or, without a group, for the
    // recipient `para`; the sender and every recipient are read again under their turns.
    Envio enviar(const QString& grupo, const QString& para);
    // The members' statement of a group (code and login name), the sender left out by the
    // condition `sinEmisor` (one bound value); empty for an unknown group.
    static QString consultaGrupo(const QString& grupo, const QString& sinEmisor);
    // The codes of the recipients the compose frame offers, by the name it shows.
    QHash<QString, qint64> codigosDestino_;
    // Marks the message in the viewer read at the server's time.
    void marcarLeida();
    rt::Label* pageLabel(int page) const;
    // The tab is being selected by the screen itself, not by the user.
    bool selectingTab_ = false;
};

// Reads the unread-message count of the session user (messages from enabled users) with
// one query and writes it into the main window's count label. The mailbox runs it after
// every load of its received list; the main window also runs it at login and on a timer
// (on the connection of the reads no one pressed for).
void Central_Mensajes_ContarNoLeidos(QSqlDatabase conn = Comandos_Consultas::MYCONEX());
