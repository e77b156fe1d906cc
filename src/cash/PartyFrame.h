// What the receivables and payables screens share: the frame that shows the customer or
// supplier whose code stands in the screen's code field.
#pragma once

#include "runtime/Controls.h"

#include <QString>

namespace cash {

// The party frame `Frame1` at the top left of the screen: the code `Text1` and the name
// `Text7` after the first label (the screen's own, named `firstName`), then the tax number
// `Text2` and the city `Text9`, each after its label. Only the code takes typing.
template <class S>
void addPartyFrame(S* s, const QString& caption, rt::Label*& firstLabel, const char* firstName,
                   const QString& firstCaption)
{
    using rt::Label;
    using rt::TextBox;
    s->Frame1 = new rt::Frame(s, "Frame1", 120, 120, 9975, 1575, caption);
    firstLabel = new Label(s->Frame1, firstName, 120, 330, 1335, 255, firstCaption);
    s->Text1 = new TextBox(s->Frame1, "Text1", 1560, 300, 1095, 285);
    s->Text7 = new TextBox(s->Frame1, "Text7", 2760, 300, 7095, 285);
    s->Text7->setLocked(true);
    s->Label_Ruc = new Label(s->Frame1, "Label_Ruc", 120, 720, 1335, 255, QStringLiteral("RUC ..........."));
    s->Text2 = new TextBox(s->Frame1, "Text2", 1560, 690, 2895, 285);
    s->Text2->setLocked(true);
    s->Label_Ciudad = new Label(s->Frame1, "Label_Ciudad", 120, 1110, 1335, 255, QStringLiteral("CIUDAD ....."));
    s->Text9 = new TextBox(s->Frame1, "Text9", 1560, 1080, 2895, 285);
    s->Text9->setLocked(true);
}

// The fields of the frame.
struct PartyFields {
    const rt::TextBox* code;
    rt::TextBox* name;
    rt::TextBox* taxNumber;  // "RUC-DV", or the identity card number when there is no RUC
    rt::TextBox* city;
};

// Reads the party whose code the code field holds into the other fields, tax number first,
// then the name and the city. `sql` selects Ruc, Ci, Ruc_Id, the name and the city, in
// this order, of the party whose code is bound. A code that is not a plain number names
// no party; then, as when no row comes back, the fields keep what they hold.
void loadParty(const QString& sql, const PartyFields& fields);

}  // namespace cash
