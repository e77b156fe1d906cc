// An allowance of the earlier program shows the date it holds, also one before 2000
// (30/12/1899 is that program's day for an empty date), never another century.
#include "viaticos_fixture.h"

using namespace viaticostest;

namespace {

class ViaticosFechasAntiguas : public ViaticosTest {};

TEST_F(ViaticosFechasAntiguas, ElViaticoMuestraLaFechaQueGuarda)
{
    const struct {
        const char* fecha;
        const char* mostrada;
    } casos[] = {
        {"1999-12-31 08:05:00", "31/12/1999"},
        {"1899-12-30 00:00:00", "30/12/1899"},
        {"2026-03-05 14:30:00", "05/03/2026"},
    };
    QList<qint64> codigos;
    for (const auto& c : casos) codigos << viatico("G$", "1500000", "1", c.fecha);
    abrir();
    for (qsizetype i = 0; i < codigos.size(); ++i) {
        SCOPED_TRACE(casos[i].fecha);
        elegir(codigos[i]);
        EXPECT_EQ(f->Text3->Text(), casos[i].mostrada);
    }
}

}  // namespace
