// The discount of a payment spread over the marked documents: large guaraní documents
// (thousands of millions) are common, and the shares must still add up to the discount.
#include "cash/Deudas.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using rt::Decimal;

Decimal d(const char* sql) { return *Decimal::fromSql(QString::fromLatin1(sql)); }

struct Caso {
    const char* nombre;
    int moneda;
    const char* descuento;
    std::vector<const char*> montos;
    std::vector<const char*> partes;
};

TEST(Reparto, LargeDocumentsShareTheDiscountExactly)
{
    const Caso casos[] = {
        {"two large guarani documents", cash::GS, "10000000", {"1000000000", "500000000"}, {"6666667", "3333333"}},
        {"three of thousands of millions", cash::GS, "50000000", {"2000000000", "2000000000", "4000000000"},
         {"12500000", "12500000", "25000000"}},
        {"the bound itself", cash::GS, "9999999999", {"9999999999", "9999999999"}, {"5000000000", "4999999999"}},
        {"dollar cents", cash::USD, "100.50", {"1000", "3000"}, {"25.13", "75.37"}},
        {"one document takes it all", cash::GS, "750000", {"3500000000"}, {"750000"}},
    };
    for (const Caso& c : casos) {
        std::vector<Decimal> montos;
        for (const char* m : c.montos) montos.push_back(d(m));
        std::vector<Decimal> partes;
        ASSERT_NO_THROW(partes = cash::repartir(d(c.descuento), montos, c.moneda)) << c.nombre;
        ASSERT_EQ(partes.size(), c.partes.size()) << c.nombre;
        Decimal suma;
        for (size_t i = 0; i < partes.size(); ++i) {
            EXPECT_EQ(partes[i], d(c.partes[i])) << c.nombre << " share " << i;
            suma += partes[i];
        }
        EXPECT_EQ(suma, d(c.descuento)) << c.nombre;
    }
}

}  // namespace
